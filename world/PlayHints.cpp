/*
 * Each frame compares the game's running totals with those of the frame before, marks lessons as
 * learnt, then shows at most one hint and steps a queue of banners. Start takes the first totals,
 * so only what happens after it counts. Wanted records progress before it chooses, so a hint goes
 * in the frame its action is noticed. Banners come from grade messages and from the static
 * AreaUnlocked, which finds the live component through Current.
 */
#include "world/PlayHints.h"

#include "economy/CapacityMgr.h"
#include "economy/EconomyMath.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "windows/MainWindow.h"
#include "world/CatchRangeProxy.h"
#include "world/PlayerMgr.h"
#include "world/PlayerProxy.h"

LL_STORED_KEYS(PlayHints::HINT_DONE)

namespace {
constexpr float kPopSeconds = 0.2f;
constexpr float kDrivingSpeed = 2.f;  // units per second: faster than this is driving

ll::Ref<PlayHints>& Current() {
  static ll::Ref<PlayHints> current;
  return current;
}

// Casting the first term makes the whole sum 64-bit, so large levels cannot overflow before
// Saturate brings it back to 32 bits.
int32_t UpgradeLevels() {
  const UpgradeMgr& u = UpgradeMgr::Instance();
  const int64_t sum = static_cast<int64_t>(u.CatchPower()) + u.Capacity() + u.MoveSpeed() + u.CatchRange() + u.Rope();
  return econ::Saturate(sum);
}

// Shows `go` with its first text set to `text`, popping in; hides it (shrinking away) for an
// empty text.
void Present(ll::GameObject* go, const std::string& text) {
  if (!go) return;  // a hint label the display lacks
  ll::Text* label = go->GetComponentInChildren<ll::Text>(true);
  const bool same = label && label->GetText() == text;
  if (text.empty()) {
    if (!go->ActiveSelf()) return;
    ll::Tween::KillTweensOf(go);
    ll::Ref<ll::GameObject> ref(go);
    ll::Tween::Scale(go, 0.f, kPopSeconds).OnComplete([ref] {
      if (ll::GameObject* g = ref.get()) g->SetActive(false);
    });
    return;
  }
  if (label && !same) label->SetText(text);
  // A shrink still running would otherwise complete later and switch the control off under its new
  // text.
  ll::Tween::KillTweensOf(go);
  go->SetActive(true);
  go->GetTransform().SetLocalScale(glm::vec3(0.f));
  ll::Tween::Scale(go, 1.f, kPopSeconds);
}
}  // namespace

void PlayHints::Start() {
  Current() = this;
  for (Persisted<int32_t>& done : m_done) done.Load();
  m_caught = CapacityMgr::Instance().GetAllcount();
  m_cargo = CapacityMgr::Instance().CurCapacity();
  m_upgrades = UpgradeLevels();
  m_grade = GradeMgr::Instance().CurGrade();
  Send::RegisterMsg<SendType::GradeChange, &PlayHints::OnGradeChange>(this);
  m_listening = true;
  // Show ignores a hint equal to m_shown, which starts as None, so it would not hide a label that
  // begins active.
  if (ll::GameObject* h = HudChild("Root/hint")) h->SetActive(false);
  if (ll::GameObject* b = HudChild("Root/banner")) b->SetActive(false);
}

void PlayHints::OnDestroy() {
  if (m_listening) Send::UnregisterMsg<SendType::GradeChange, &PlayHints::OnGradeChange>(this);
  m_listening = false;
  // Another instance may have started and taken the slot already; only the current holder clears
  // it.
  if (Current().get() == this) Current() = {};
}

void PlayHints::AreaUnlocked() {
  if (PlayHints* h = Current().get()) h->QueueBanner("New area unlocked!");
}

void PlayHints::OnGradeChange(const msg::GradeChange& data) {
  // Only a rise is a level up (the grade is also announced when it is loaded).
  const int32_t grade = data.grade;
  // With m_grade at 0 the first grade announced passes without a banner; a jump from 2 to 4 queues
  // just "Level 4!".
  if (grade > m_grade && m_grade > 0) QueueBanner(ll::Format("Level {0}!", grade));
  m_grade = grade;
}

ll::GameObject* PlayHints::HudChild(const char* path) const {
  MainWindow* hud = MainWindow::Instance();
  return hud ? hud->GetGameObject().Find(path) : nullptr;
}

void PlayHints::MarkDone(Hint h) {
  const size_t i = static_cast<size_t>(h);
  // Wanted calls this every frame once m_driven has reached its limit, so a finished hint is not
  // stored again.
  if (m_done[i] != 0) return;
  m_done[i].Set(1);
}

PlayHints::Hint PlayHints::Wanted(float dt) {
  PlayerMgr& player = PlayerMgr::Instance();
  CapacityMgr& cage = CapacityMgr::Instance();
  const PlayerProxy* vehicle = player.proxy.get();

  // What the player did this frame.
  if (player.isMove && vehicle && vehicle->offsetMoveSpeed > kDrivingSpeed) m_driven += dt;
  if (m_driven >= kDriveSeconds) MarkDone(Hint::Drive);
  const int32_t caught = cage.GetAllcount();
  if (caught > m_caught) MarkDone(Hint::Stop);
  m_caught = caught;
  const int32_t cargo = cage.CurCapacity();
  if (m_cargo > 0 && cargo == 0) MarkDone(Hint::Sell);
  m_cargo = cargo;
  const int32_t upgrades = UpgradeLevels();
  if (upgrades > m_upgrades) MarkDone(Hint::Upgrade);
  m_upgrades = upgrades;

  // Driving among animals (they flee from a moving vehicle): the moment to say "stop".
  const CatchRangeProxy* range = vehicle ? vehicle->GetCatchRange() : nullptr;
  if (player.isMove && range && range->inCount > 0) {
    m_stopSeen = 0.f;
  } else if (m_stopSeen >= 0.f) {
    m_stopSeen += dt;
  }

  // A window or a door's camera flight owns the screen: no hint meanwhile.
  if (!player.canCtrl) return Hint::None;
  if (!Done(Hint::Sell) && !cage.CheckCanCatch()) return Hint::Sell;
  if (!Done(Hint::Upgrade) && UpgradeMgr::Instance().CheckMainAllCanBuy()) return Hint::Upgrade;
  if (!Done(Hint::Drive)) return Hint::Drive;
  // m_stopSeen is 0 during a sighting and then grows, so the hint outlasts it by up to 3 s; the
  // initial -1 keeps it away before the first one.
  if (!Done(Hint::Stop) && m_stopSeen >= 0.f && m_stopSeen < kStopHold) return Hint::Stop;
  return Hint::None;
}

void PlayHints::Show(Hint h) {
  // Present restarts the pop from scale zero, so repeating it every frame would keep the label
  // from growing.
  if (h == m_shown) return;
  m_shown = h;
  // None is 4, one past the last entry of kTexts, so it must be tested before indexing.
  Present(HudChild("Root/hint"), h == Hint::None ? std::string() : std::string(kTexts[static_cast<size_t>(h)]));
}

void PlayHints::QueueBanner(const std::string& text) { m_banners.push_back(text); }

void PlayHints::UpdateBanner(float dt) {
  if (!m_banner.empty()) {
    m_bannerLeft -= dt;
    if (m_bannerLeft > 0.f) return;
    m_banner.clear();
    // With another banner waiting the shrink is skipped, and the next text replaces this one in
    // the same frame.
    if (m_banners.empty()) Present(HudChild("Root/banner"), std::string());
  }
  if (m_banners.empty()) return;
  m_banner = m_banners.front();
  m_banners.pop_front();
  m_bannerLeft = kBannerSeconds;
  Present(HudChild("Root/banner"), m_banner);
}

void PlayHints::Update() {
  const float dt = ll::Clock::Main().DeltaTime();
  Show(Wanted(dt));
  UpdateBanner(dt);
}
