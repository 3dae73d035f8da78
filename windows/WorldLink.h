// WorldLink: the calls the windows make into the driving side (world/), installed from the top
// (WireGame) like every call up the layers (frame/Hook.h). Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "frame/Hook.h"

struct WorldLink {
  // PlayerMgr.canCtrl := enable (steering takes input only while true).
  static inline ll::Hook<void(bool)> setPlayerCanCtrl;
  // PlayerMgr.canCtrl.
  static inline ll::Hook<bool()> playerCanCtrl;
  // CameraMgr.GetCameraEuler(): the follow camera's rotation angles in degrees; zero until the
  // camera is set up.
  static inline ll::Hook<glm::vec3()> cameraEuler;
};
