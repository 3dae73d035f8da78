// DoorProxy: a level door. It shows its notice ("Level N\nrequired!") while the catch range
// touches it, and when the grade is reached it opens: the camera flies to it, then the door
// plays its dust and sinks into the ground and the camera returns. Main thread only.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
class Text;
class ParticleEmitter;
}  // namespace ll

class DoorProxy : public ll::Component {
 public:
  LL_COMPONENT(DoorProxy)

  // Shows (grows to 1.5) or hides (shrinks away) the notice; nothing once the door opens.
  void EnableDoorWindow(bool enable);
  // Starts the opening: input off, the camera flies here.
  void MoveCamera();
  // The camera has arrived: input back, dust, the door sinks for 3 s, then hides.
  void DisableDoor();

  void Awake() override;
  // The shown notice faces the camera.
  void Update() override;
  std::string DumpState() const override;

  ll::Ref<ll::GameObject> doorWindow;
  ll::Ref<ll::Text> txtDesc;
  int unlockLevel{0};
  bool isUnlocked{false};
  ll::Ref<ll::ParticleEmitter> dust;

 private:
  void HideNotice();
};
