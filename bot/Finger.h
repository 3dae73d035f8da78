// Finger: the bot's pointer. It presses and drags to drive (the drag from the press point is the
// driving direction, as for a finger on the screen) and it clicks in three frames: lift, press on
// the button, release on it. Main thread only.
#pragma once
#include <glm/glm.hpp>

namespace ll::bot {

class Finger {
 public:
  // Puts the finger down at a free point of the lower screen, or drags it toward `worldDir`
  // (screen right is world +X, screen up is world +Z).
  void Drive(glm::vec2 worldDir);
  void Lift() { m_down = false; }
  // Starts a click at `pixels`, unless one is under way or the last one ended just before `now`.
  void Click(glm::vec2 pixels, double now);
  // A click is under way or cooling down.
  bool Busy(double now) const { return m_clickPhase != 0 || now < m_cooldownUntil; }
  bool Clicking() const { return m_clickPhase != 0; }
  // The pointer for this frame of the click under way; true on its last frame.
  bool StepClick(double now, bool& pressed, glm::vec2& position);

  bool Down() const { return m_down; }
  glm::vec2 Position() const { return m_pos; }
  glm::vec2 DriveDir() const { return m_driveDir; }  // the last direction it dragged
  glm::vec2 PressPoint() const { return m_anchor; }  // where the drive's press came down

 private:
  // A press point in the lower middle of the screen that no UI element takes.
  static glm::vec2 Anchor();

  bool m_down{false};
  glm::vec2 m_anchor{0.f};
  glm::vec2 m_pos{0.f};
  glm::vec2 m_driveDir{0.f};
  int m_clickPhase{0};  // 0 none, 1 lift, 2 press, 3 release
  glm::vec2 m_clickAt{0.f};
  double m_cooldownUntil{0.0};
};

}  // namespace ll::bot
