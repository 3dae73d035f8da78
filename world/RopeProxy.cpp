#include "world/RopeProxy.h"

#include <vector>

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "frame/EMath.h"
#include "frame/LocalAssetMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefAnimal.h"
#include "frame/Send.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/rope/Rope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "world/AnimalMgr.h"
#include "world/AnimalProxy.h"
#include "world/AreaProxy.h"
#include "world/PlayerMgr.h"

namespace {
constexpr float kSwingSeconds = 0.25f;
constexpr float kSwingAngle = 40.f;
constexpr float kPullSeconds = 0.5f;
constexpr float kPullHeight = 1.5f;
constexpr float kLabelSeconds = 0.5f;
constexpr float kLabelScale = 4.75f;
// The y value the label rises to, not an amount added to where it starts.
constexpr float kLabelHeight = 2.5f;

// The catch labels still on screen, oldest first: a new one rises above them instead of onto
// them (several ropes catching at once made their digits run together).
std::vector<ll::Ref<ll::GameObject>>& LiveGoldLabels() {
  static std::vector<ll::Ref<ll::GameObject>> live;
  std::erase_if(live, [](const ll::Ref<ll::GameObject>& r) { return r.get() == nullptr; });
  return live;
}
constexpr float kLabelStep = 1.3f;  // a label's height in the world (50 units x 0.005 x 4.75) and a gap
constexpr int kLabelSlots = 6;

// Floats the species' Gold above the vehicle: grows while rising, then shrinks away. Labels that
// come while others are still up stack above them, each on its own line.
void ShowGoldLabel(int gold) {
  auto tpl = LocalAssetMgr::Instance().Load_UITemplate("gold_Slider");
  if (!tpl) return;  // the loader logged the missing resource
  const glm::vec3 at = PlayerMgr::Instance().GetPos();
  ll::GameObject* label = ll::Instantiate(*tpl, nullptr, at);
  if (!label) return;  // Instantiate logged why
  label->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  if (auto* text = label->GetComponentInChildren<ll::Text>(true)) text->SetText(ll::ToText(gold));
  label->GetTransform().SetLocalScale(glm::vec3(0.f));
  ll::Tween::Scale(label, kLabelScale, kLabelSeconds);
  ll::Ref<ll::GameObject> ref(label);
  auto& live = LiveGoldLabels();
  const int slot = static_cast<int>(live.size()) % kLabelSlots;
  live.push_back(ref);
  ll::Tween::MoveY(label, kLabelHeight + kLabelStep * static_cast<float>(slot), kLabelSeconds).OnComplete([ref] {
    ll::GameObject* l = ref.get();
    if (!l) return;  // destroyed meanwhile
    ll::Tween::Scale(l, 0.f, kLabelSeconds).OnComplete([ref] {
      if (ll::GameObject* g = ref.get()) ll::Scene::Main().Destroy(g);
    });
  });
}

// What a pull needs at its end, kept by value: the rope may be gone by then.
struct PullEnd {
  ll::Ref<RopeProxy> rope;
  ll::Ref<ll::GameObject> animal;
  // A plain pointer, so the row must outlive the half second of the pull.
  const RefAnimal* row{nullptr};
};

void FinishCatch(const PullEnd& end) {
  ll::GameObject* animal = end.animal.get();
  if (!animal || !end.row) return;
  PlayerMgr& player = PlayerMgr::Instance();
  player.RemoveTarget(*animal);
  RopeProxy* rope = end.rope.get();
  if (rope) rope->canFollow = false;
  CatchAnimalWith(*end.row, *animal);
  ll::Scene::Main().Destroy(animal);
  if (player.GetCatchListCount() <= 0) {
    if (rope) rope->target.Reset();
  } else {
    player.TryCatchAnimal();
  }
  if (rope) ll::Scene::Main().Destroy(&rope->GetGameObject());
}
}  // namespace

void CatchAnimalWith(const RefAnimal& row, ll::GameObject& animal) {
  // The cargo value, the cage's units and count and the experience of one catch land together.
  LocalSave::Batch batch;
  PlayerMgr& player = PlayerMgr::Instance();
  if (ll::GameObject* point = player.GetCatchPoint())
    if (auto fx = LocalAssetMgr::Instance().Load_Template("CatchFX")) ll::Instantiate(*fx, point);
  ShowGoldLabel(row.Gold);
  SoundMgr::PlayEffect(Sounds::kCatch);
  CurrencyMgr::Instance().AddOffset(row.Gold, row.Fur, row.Diamond);
  CapacityMgr& cap = CapacityMgr::Instance();
  cap.AddCapacity(row.Rank);
  if (ll::GameObject* parent = animal.Parent())
    if (auto* area = parent->GetComponent<AreaProxy>()) area->CatchAnimal();
  cap.AddAnimal(row.AnimalType);
  player.RefreshCage();
  if (!cap.CheckCanCatch()) player.StopAllCatch();
  player.ShakeCar();
  // An animal that got out of the zone during its pull was already counted out.
  if (auto* proxy = animal.GetComponent<AnimalProxy>(); proxy && proxy->isIn) {
    proxy->isIn = false;
    player.DecreaseIn();
  }
  Send::SendMsg<SendType::ExpAdd>({row.EXP});
}

void RopeEnd::SetTarget(ll::GameObject* node) const {
  if (ll::Rope* r = line.get()) r->SetTarget(end, node);
}

void RopeProxy::Awake() {
  circle = GetGameObject().Find("RopeCircle");
  ll::GameObject* lift = GetGameObject().Find("RopeLine/RopeLine/Lift");
  ll::Rope* line = lift ? lift->GetComponentInChildren<ll::Rope>(true) : nullptr;
  Util::WarnMissingParts(*this, {{line != nullptr, "RopeLine/RopeLine/Lift with its Rope"}});
  if (!line) return;
  ctrl[0] = RopeEnd{line, 0};
  ctrl[1] = RopeEnd{line, 1};
}

void RopeProxy::SetTarget(ll::GameObject& animal) {
  ctrl[0].SetTarget(PlayerMgr::Instance().GetCatchPoint());
  target = &animal;
}

void RopeProxy::SetRing(ll::GameObject& ringGO) {
  // The rope's own circle gives way to the ring passed in, which Update then swings and which
  // holds the far end of the line.
  if (ll::GameObject* c = circle.get()) c->SetActive(false);
  ring = &ringGO;
  ctrl[1].SetTarget(ringGO.Find("LinkPoint"));
}

void RopeProxy::SetCatchTimer(float seconds) {
  maxCatchTime = seconds;
  catchTimer = seconds;
}

// Runs from 1 down to 0: a timer of 2 s gives 0.75 after half a second. Before SetCatchTimer has
// set a length it is 0, which avoids dividing by zero.
float RopeProxy::GetRate() const { return maxCatchTime > 0.f ? catchTimer / maxCatchTime : 0.f; }

void RopeProxy::StopCatch() {
  // Ends only a pull in flight. The countdown depends on canCatchCount, which is not touched here.
  if (moveTarget.IsActive()) moveTarget.Kill();
}

void RopeProxy::Catch() {
  ll::GameObject* animal = target.get();
  if (!animal || !targetAnimal || !targetAnimal->refAnimal) return;
  // Hands out the rewards only; unlike FinishCatch it leaves the animal, the rope and the list of
  // targets alone.
  CatchAnimalWith(*targetAnimal->refAnimal, *animal);
}

void RopeProxy::Update() {
  ll::Transform& t = GetTransform();
  const glm::vec3 away = t.Position() - PlayerMgr::Instance().GetPos();
  if (glm::length(away) > 1e-6f) t.LookAt(t.Position() + glm::normalize(away));
  if (canFollow)
    if (ll::GameObject* f = followTarget.get()) t.SetPosition(f->GetTransform().Position());
  if (!canCatchCount) return;
  SwingRing();
  catchTimer -= ll::Clock::Main().DeltaTime();
  if (catchTimer <= 0.f) StartPull();
}

void RopeProxy::SwingRing() {
  ll::GameObject* r = ring.get();
  if (!r) return;  // no ring until a rope has a target
  const glm::vec3 e = r->GetTransform().LocalEulerAngles();
  const bool toLeft = isLeft;
  ll::Ref<RopeProxy> self(this);
  ll::Tween::LocalRotate(r, glm::vec3(e.x, e.y, toLeft ? kSwingAngle : -kSwingAngle), kSwingSeconds)
      .SetEase(ll::Ease::Linear)
      .OnComplete([self, toLeft] {
        if (RopeProxy* p = self.get()) p->isLeft = !toLeft;
      });
}

void RopeProxy::StartPull() {
  canCatchCount = false;
  catchTimer = 0.f;
  ll::GameObject* animal = target.get();
  if (!animal || !targetAnimal || !targetAnimal->refAnimal) {
    ll::Scene::Main().Destroy(&GetGameObject());  // its animal was caught meanwhile
    return;
  }
  AnimalProxy* proxy = animal->GetComponent<AnimalProxy>();
  if (proxy) {
    proxy->EnableRate(false);
    proxy->BeginPull();
  }
  const glm::vec3 s = animal->GetTransform().LocalScale();
  ll::Ref<ll::GameObject> animalRef(animal);
  // The pull belongs to the animal: it completes the catch even if the rope is destroyed
  // meanwhile (the animal got out of the zone during the pull).
  PullEnd end{ll::Ref<RopeProxy>(this), animalRef, targetAnimal->refAnimal};
  moveTarget =
      ll::Tween::Float(animal, 0.f, 1.f, kPullSeconds,
                       [animalRef, s](float v) {
                         ll::GameObject* a = animalRef.get();
                         ll::GameObject* point = PlayerMgr::Instance().GetCatchPoint();
                         if (!a || !point) return;
                         ll::Transform& t = a->GetTransform();
                         t.SetPosition(EMath::Parabola(t.Position(), point->GetTransform().Position(), kPullHeight, v));
                         if (v >= 0.5f) t.SetLocalScale(s * (1.f - v) * 2.f);
                       })
          .SetEase(ll::Ease::Linear)
          .OnComplete([end] { FinishCatch(end); });
}

std::string RopeProxy::DumpState() const {
  return ll::Format("timer={0}/{1} counting={2}", catchTimer, maxCatchTime, canCatchCount);
}
