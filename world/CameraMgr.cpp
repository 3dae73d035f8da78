/*
 * Moves the camera either by the per-frame follow step or by a tween, with canFollow as the switch
 * between them. A door flight turns following off, and the landing of the return flight turns it
 * on again.
 */
#include "world/CameraMgr.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "world/DoorProxy.h"
#include "world/PlayerMgr.h"

namespace {
constexpr float kFlightSeconds = 1.f;
}

void CameraMgr::Init() {
  offset = GetTransform().Position() - PlayerMgr::Instance().GetPos();
  canFollow = true;
  m_isSetUp = true;
}

void CameraMgr::m_LateUpdate() {
  if (!canFollow) return;
  const glm::vec3 c = GetTransform().Position();
  const glm::vec3 t = PlayerMgr::Instance().GetPos() + offset;
  // Despite its name, duration is a fraction of the gap: at 0.85, a gap of 10 units shrinks to 1.5
  // in one frame. The clamp prevents overshooting.
  const float k = std::clamp(duration, 0.f, 1.f);
  GetTransform().SetPosition(c + (t - c) * k);
}

void CameraMgr::MoveToDoor(ll::GameObject& door) {
  canFollow = false;
  isBack = false;
  m_door = &door;
  ll::Tween::KillTweensOf(&GetGameObject());
  ll::Ref<ll::GameObject> doorRef(&door);
  ll::Tween::Move(&GetGameObject(), door.GetTransform().Position() + offset, kFlightSeconds)
      .SetEase(ll::Ease::Linear)
      .OnComplete([doorRef] {
        // The door is looked up again on landing, as it may be gone by then.
        if (ll::GameObject* d = doorRef.get())
          if (auto* proxy = d->GetComponent<DoorProxy>()) proxy->DisableDoor();
      });
}

void CameraMgr::BackToPlayer() {
  isBack = true;
  m_door.Reset();
  ll::Tween::KillTweensOf(&GetGameObject());
  ll::Ref<CameraMgr> self(this);
  // The end point is fixed at take-off; if the vehicle moves meanwhile, the follow step closes the
  // remaining gap.
  ll::Tween::Move(&GetGameObject(), PlayerMgr::Instance().GetPos() + offset, kFlightSeconds)
      .SetEase(ll::Ease::Linear)
      .OnComplete([self] {
        if (CameraMgr* cam = self.get()) cam->canFollow = true;
      });
}

glm::vec3 CameraMgr::GetCameraEuler() const { return GetTransform().EulerAngles(); }

bool CameraMgr::IsShowingDoor(const ll::GameObject& door) const { return !isBack && m_door.get() == &door; }
