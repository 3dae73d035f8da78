// WorldLink: the calls the windows make into the driving side, in one narrow place. The
// vehicle's input gate (PlayerMgr.canCtrl) and the follow camera's rotation (CameraMgr
// GetCameraEuler) are installed here by the world side when its managers are set up; until
// then the gate is kept here and the camera rotation is zero. Main thread only.
#pragma once
#include <functional>
#include <glm/glm.hpp>

class WorldLink {
 public:
  static WorldLink& Main();

  // PlayerMgr.canCtrl := enable (steering takes input only while true).
  void SetPlayerCanCtrl(bool enable);
  bool PlayerCanCtrl() const;
  // CameraMgr.GetCameraEuler(): the camera's rotation angles in degrees.
  glm::vec3 CameraEuler() const;

  // Installed by the world side; empty until then.
  std::function<void(bool)> setPlayerCanCtrl;
  std::function<bool()> playerCanCtrl;
  std::function<glm::vec3()> cameraEuler;

 private:
  bool m_canCtrl{true};  // the gate while no player manager is installed
};
