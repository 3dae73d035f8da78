/*
 * Forwards control and camera queries to installed callbacks, falling back to a locally kept gate
 * and a zero rotation.
 */
#include "windows/WorldLink.h"

#include "platform/scene/Scene.h"

WorldLink& WorldLink::Main() {
  static WorldLink link;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    // Assigning a fresh object drops the installed callbacks and reopens the gate, while
    // references from Main stay valid.
    ll::RegisterReset([] { link = WorldLink(); });
  }
  return link;
}

void WorldLink::SetPlayerCanCtrl(bool enable) {
  // Stored even when a callback is installed.
  m_canCtrl = enable;
  if (setPlayerCanCtrl) setPlayerCanCtrl(enable);
}

bool WorldLink::PlayerCanCtrl() const { return playerCanCtrl ? playerCanCtrl() : m_canCtrl; }

glm::vec3 WorldLink::CameraEuler() const { return cameraEuler ? cameraEuler() : glm::vec3(0.f); }
