/*
 * Keeps the pointer state that driving and clicking share. Drive moves a held finger, Click only
 * stores a request, and StepClick plays it one phase per call.
 */
#include "bot/Finger.h"

#include "platform/input/Input.h"
#include "platform/ui/UiDraw.h"

namespace ll::bot {

glm::vec2 Finger::Anchor() {
  const glm::vec2 screen = glm::vec2(Input::Main().ScreenSize());
  const glm::vec2 tries[] = {{0.5f, 0.34f}, {0.5f, 0.45f}, {0.3f, 0.4f}, {0.7f, 0.4f}, {0.5f, 0.55f}, {0.3f, 0.6f}};
  for (glm::vec2 t : tries) {
    glm::vec2 p = glm::floor(t * screen);
    if (!ui::Raycast(p)) return p;
  }
  return glm::floor(tries[0] * screen);
}

void Finger::Drive(glm::vec2 worldDir) {
  const float len = glm::length(worldDir);
  // The first call only sets the finger down; the drag starts with a later one, measured from this
  // press point.
  if (!m_down) {
    m_anchor = Anchor();
    m_down = true;
    m_pos = m_anchor;
    return;
  }
  if (len < 1e-4f) return;
  m_driveDir = worldDir;
  // The drag's length does not depend on worldDir's: 129.6 pixels on a screen 1080 wide.
  const float r = 0.12f * static_cast<float>(Input::Main().ScreenSize().x);
  m_pos = glm::floor(m_anchor + worldDir / len * r);
}

void Finger::Click(glm::vec2 pixels, double now) {
  if (Busy(now)) return;
  m_clickAt = glm::floor(pixels);
  m_clickPhase = 1;
}

bool Finger::StepClick(double now, bool& pressed, glm::vec2& position) {
  position = m_clickAt;
  switch (m_clickPhase) {
    case 1:
      // Ends a drive first, so that the next phase is a new press.
      m_down = false;
      pressed = false;
      m_clickPhase = 2;
      return false;
    case 2:
      pressed = true;
      m_clickPhase = 3;
      return false;
    default:
      pressed = false;
      m_clickPhase = 0;
      m_cooldownUntil = now + 0.15;
      m_pos = m_clickAt;
      return true;
  }
}

}  // namespace ll::bot
