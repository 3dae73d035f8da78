#include "world/PlayerMgr.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/EventSystem.h"
#include "windows/MainWindow.h"
#include "world/CameraMgr.h"
#include "world/CatchRangeProxy.h"
#include "world/PlayerProxy.h"

void PlayerMgr::Init() {
  InitPlayer();
  InitMsg();
}

void PlayerMgr::InitPlayer() {
  auto tpl = LocalAssetMgr::Instance().Load_Template("Player");
  if (!tpl) return;  // the loader logged the missing template
  const glm::vec3 origin(0.f);
  ll::GameObject* go = ll::Instantiate(*tpl, nullptr, origin);
  if (!go) return;  // Instantiate logged why
  go->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  playerGO = go;
  proxy = go->GetComponent<PlayerProxy>();
  if (!proxy.get()) ll::LogError("Player template has no PlayerProxy");
}

void PlayerMgr::InitMsg() {
  Send::RegisterMsg<SendType::StartBattle, &PlayerMgr::OnStartBattle>(this);
  Send::RegisterMsg<SendType::TotalReset, &PlayerMgr::OnTotalReset>(this);
}

void PlayerMgr::ClearMsg() {
  Send::UnregisterMsg<SendType::StartBattle, &PlayerMgr::OnStartBattle>(this);
  Send::UnregisterMsg<SendType::TotalReset, &PlayerMgr::OnTotalReset>(this);
}

void PlayerMgr::OnUpdate() {
  const ll::PointerState& p = ll::Input::Main().Pointer();
  // A press that began on a button of the interface belongs to that button, not to steering;
  // known also for presses made while the input is off, for when it comes back on. Where the
  // finger came down is kept for as long as it stays down.
  if (p.down) {
    m_pressIgnored = ll::ui::EventSystem::Main().PointerConsumed();
    m_touchAt = p.position;
  }
  if (canCtrl && !m_pressIgnored) {
    // The press of this frame, or a finger already down when control came back (its drive
    // cut off by the input going off, or pressed while the input was off): the drive counts
    // from where the finger first touched, so it goes the way the finger has dragged.
    if (!isMove && (p.down || p.held)) CtrlDown(m_touchAt.value_or(p.position));
    if (isMove && p.held) CtrlDrag(p.position);
    if (isMove && p.up) CtrlUp();
  }
  if (p.up) {
    m_pressIgnored = false;
    m_touchAt.reset();
  }
}

void PlayerMgr::SetCtrl(bool enable) {
  if (!enable && canCtrl && isMove) CtrlUp();
  canCtrl = enable;
}

void PlayerMgr::Halt() {
  if (isMove) CtrlUp();
  if (PlayerProxy* p = proxy.get()) p->Halt();
}

void PlayerMgr::CtrlDown(const glm::vec2& pos) {
  firstPos = pos;
  if (MainWindow* hud = MainWindow::Instance()) hud->SetCtrlUI(pos);
  PlayerProxy* p = proxy.get();
  if (p) {
    p->EnableSmoke(true);
    p->SetAuto(true);
    p->SpeedUp(true);
  }
  isMove = true;
  if (canBack) CameraMgr::Instance()->BackToPlayer();
}

void PlayerMgr::CtrlDrag(const glm::vec2& pos) {
  curPos = pos;
  const glm::vec2 d = curPos - firstPos;
  if (PlayerProxy* p = proxy.get()) p->Move(d);
  if (MainWindow* hud = MainWindow::Instance()) hud->SetCtrlImg(d);
}

void PlayerMgr::CtrlUp() {
  curPos = glm::vec2(0.f);
  firstPos = glm::vec2(0.f);
  if (MainWindow* hud = MainWindow::Instance()) hud->ResetCtrlUI();
  if (PlayerProxy* p = proxy.get()) {
    p->EnableSmoke(false);
    p->SpeedUp(false);
    p->ResetWheelRotate();
  }
  isMove = false;
}

glm::vec3 PlayerMgr::GetPos() const {
  if (ll::GameObject* go = playerGO.get()) return go->GetTransform().Position();
  return glm::vec3(0.f);
}

ll::GameObject* PlayerMgr::GetCatchPoint() const {
  if (PlayerProxy* p = proxy.get()) return p->GetCatchPoint();
  return nullptr;
}

float PlayerMgr::GetSafeRange() const {
  const float r = proxy.get() ? proxy.get()->safeRange : 3.f;
  // Each call draws anew from the shared generator, so an extra call shifts later draws. A
  // safeRange of 3 gives a value from 3 to 6.
  return ll::Random::Main().Range(r, 2.f * r);
}

bool PlayerMgr::CheckEscape(const ll::GameObject& target) const {
  if (!isMove) return false;
  PlayerProxy* p = proxy.get();
  if (!p) return false;  // no vehicle yet
  return glm::distance(target.GetTransform().Position(), GetPos()) <= p->safeRange;
}

namespace {
CatchRangeProxy* RangeOf(const ll::Ref<PlayerProxy>& proxy) {
  PlayerProxy* p = proxy.get();
  return p ? p->GetCatchRange() : nullptr;
}
}  // namespace

float PlayerMgr::GetRate(ll::GameObject& animal) const {
  CatchRangeProxy* r = RangeOf(proxy);
  return r ? r->GetRate(animal) : 0.f;
}

void PlayerMgr::RemoveTarget(ll::GameObject& animal) {
  if (CatchRangeProxy* r = RangeOf(proxy)) r->RemoveTarget(animal);
}

int PlayerMgr::GetCatchListCount() const {
  CatchRangeProxy* r = RangeOf(proxy);
  return r ? r->GetCatchListCount() : 0;
}

void PlayerMgr::TryCatchAnimal() {
  if (CatchRangeProxy* r = RangeOf(proxy)) r->TryCatchAnimal();
}

void PlayerMgr::StopAllCatch() {
  if (CatchRangeProxy* r = RangeOf(proxy)) r->StopAllCatch();
}

void PlayerMgr::DecreaseIn() {
  if (CatchRangeProxy* r = RangeOf(proxy)) r->DecreaseIn();
}

void PlayerMgr::ResetCage() {
  if (PlayerProxy* p = proxy.get()) p->ResetCage();
}

void PlayerMgr::RefreshCage() {
  if (PlayerProxy* p = proxy.get()) p->RefreshCage();
}

void PlayerMgr::ShakeCar() {
  if (PlayerProxy* p = proxy.get()) p->ShakeCar();
}
