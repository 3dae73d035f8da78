#include "world/DoorProxy.h"

#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/visual/ParticleEmitter.h"
#include "world/CameraMgr.h"
#include "world/PlayHints.h"
#include "world/PlayerMgr.h"

namespace {
constexpr float kNoticeSeconds = 0.25f;
constexpr float kNoticeScale = 1.5f;
constexpr float kSinkSeconds = 3.f;
constexpr float kSinkDepth = -2.5f;
}  // namespace

void DoorProxy::Awake() {
  ll::GameObject& go = GetGameObject();
  doorWindow = go.Find("door_Slider");
  Util::WarnMissingParts(*this, {{doorWindow.get() != nullptr, "door_Slider"}});
  txtDesc = Util::GetChildControl<ll::Text>(go, "door_Slider/Canvas/Image/Text");
  dust = Util::GetChildControl<ll::ParticleEmitter>(go, "dust");
  if (ll::GameObject* w = doorWindow.get()) w->SetActive(false);
  unlockLevel = go.GetSiblingIndex() + 2;
  if (ll::Text* text = txtDesc.get()) text->SetText("Level " + ll::ToText(unlockLevel) + "\nrequired!");
}

void DoorProxy::Update() {
  ll::GameObject* w = doorWindow.get();
  if (w && w->ActiveSelf()) w->GetTransform().SetEulerAngles(CameraMgr::Instance()->GetCameraEuler());
}

void DoorProxy::EnableDoorWindow(bool enable) {
  if (isUnlocked) return;
  ll::GameObject* w = doorWindow.get();
  if (!w) return;  // a template without this part (warned at Awake)
  if (enable) {
    ll::Tween::KillTweensOf(w);
    w->SetActive(true);
    ll::Tween::Scale(w, kNoticeScale, kNoticeSeconds);
  } else {
    HideNotice();
  }
}

void DoorProxy::HideNotice() {
  ll::GameObject* w = doorWindow.get();
  if (!w) return;  // a template without this part (warned at Awake)
  ll::Tween::KillTweensOf(w);
  ll::Ref<ll::GameObject> ref(w);
  ll::Tween::Scale(w, 0.f, kNoticeSeconds).OnComplete([ref] {
    if (ll::GameObject* g = ref.get()) g->SetActive(false);
  });
}

void DoorProxy::MoveCamera() {
  PlayerMgr& player = PlayerMgr::Instance();
  player.SetCanBack(false);
  player.SetCtrl(false);
  // The vehicle waits where it is while the camera is away, so that it is still in view
  // when the camera comes back.
  player.Halt();
  CameraMgr::Instance()->MoveToDoor(GetGameObject());
  isUnlocked = true;
}

void DoorProxy::DisableDoor() {
  PlayerMgr& player = PlayerMgr::Instance();
  player.SetCanBack(true);
  player.SetCtrl(true);
  PlayHints::AreaUnlocked();
  if (ll::ParticleEmitter* fx = dust.get()) fx->Play();
  SoundMgr::PlayEffect(Sounds::kDoor);
  HideNotice();
  ll::Ref<ll::GameObject> self(&GetGameObject());
  ll::Tween::MoveY(&GetGameObject(), kSinkDepth, kSinkSeconds).SetEase(ll::Ease::Linear).OnComplete([self] {
    ll::GameObject* door = self.get();
    if (!door) return;  // destroyed meanwhile
    door->SetActive(false);
    // A later door may have taken the camera meanwhile (two grades in quick succession): its
    // own opening brings the camera back, and calling it back here would cut that flight short.
    CameraMgr* cam = CameraMgr::Instance();
    if (cam->IsShowingDoor(*door)) cam->BackToPlayer();
  });
}

std::string DoorProxy::DumpState() const { return ll::Format("unlock={0} opening={1}", unlockLevel, isUnlocked); }
