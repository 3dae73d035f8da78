/*
 * Turns raw pointer samples into per-frame down, held and up flags. Feed keeps the latest sample
 * and remembers edges; BeginFrame compares that sample with the previous frame, publishes the
 * result and clears the remembered edges.
 */
#include "platform/input/Input.h"

#include "platform/core/Reset.h"

namespace ll {

Input& Input::Main() {
  static Input in;
  static const bool resettable = (RegisterReset([] { in.Reset(); }), true);
  (void)resettable;
  return in;
}

void Input::Feed(bool pressed, const glm::vec2& position) {
  if (pressed && !m_fedPressed) m_pressedSinceLastFrame = true;
  if (!pressed && m_fedPressed) m_releasedSinceLastFrame = true;
  m_fedPressed = pressed;
  m_fedPosition = position;
}

void Input::BeginFrame() {
  PointerState s;
  s.position = m_fedPosition;
  if (m_releasedSinceLastFrame && !m_fedPressed && !m_wasPressed && m_pressedSinceLastFrame) {
    // Pressed and released between two frames: the press shows now, the release next frame.
    s.down = true;
    s.held = true;
    // Recorded as pressed although the pointer is up, so the next frame reports the release.
    m_wasPressed = true;
    m_pressedSinceLastFrame = false;
    m_releasedSinceLastFrame = false;
    m_state = s;
    return;
  }
  s.held = m_fedPressed;
  s.down = m_fedPressed && !m_wasPressed;
  s.up = !m_fedPressed && m_wasPressed;
  m_wasPressed = m_fedPressed;
  m_pressedSinceLastFrame = false;
  m_releasedSinceLastFrame = false;
  m_state = s;
}

// Screen size and insets return to their defaults too.
void Input::Reset() { *this = Input(); }

}  // namespace ll
