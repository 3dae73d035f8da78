// GoldUI: keeps the 3D label it sits on facing the camera (its rotation follows the camera's
// rotation angles every frame). Main thread only.
#pragma once
#include "platform/scene/Component.h"

class GoldUI : public ll::Component {
 public:
  LL_COMPONENT(GoldUI)
  // Rotation := the camera's current rotation angles.
  void Update() override;
};
