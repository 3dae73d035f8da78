// CameraMgr: the component on the scene's main camera. After every frame it keeps the camera
// at a fixed offset from the vehicle, closing a fixed fraction of the gap per frame; it flies
// to a level door that opens and back to the vehicle, and serves its rotation to the
// billboards of the world. Only the position is ever changed, never the rotation.
// Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "frame/Singleton.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
}

class CameraMgr : public SingletonComponent<CameraMgr> {
 public:
  // offset = camera position - vehicle position; following starts. Called once the vehicle exists.
  void Init();
  // The follow step; Launch calls it after every frame.
  void m_LateUpdate();
  // Flies to `door` (1 s, linear), then hands the door its opening (DoorProxy::DisableDoor).
  void MoveToDoor(ll::GameObject& door);
  // Flies back to where the vehicle is now (1 s, linear); following resumes when it arrives.
  void BackToPlayer();
  // The camera's world rotation angles (degrees) for billboards.
  glm::vec3 GetCameraEuler() const;
  // True while `door` is the door the camera last flew to and it has not been sent back since.
  bool IsShowingDoor(const ll::GameObject& door) const;
  // True once Init ran.
  bool IsSetUp() const { return m_isSetUp; }

  bool canFollow{false};
  glm::vec3 offset{0.f};
  float duration{0.85f};
  bool isBack{false};

 private:
  bool m_isSetUp{false};
  ll::Ref<ll::GameObject> m_door;  // the door of the last flight, until the next return
};
