#include "platform/ui/EventSystem.h"

#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDraw.h"

namespace ll::ui {

EventSystem& EventSystem::Main() {
  static EventSystem es;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    RegisterReset([] { es.Reset(); });
  }
  return es;
}

void EventSystem::Reset() { *this = EventSystem(); }

Button* EventSystem::PressedButton() const { return m_pressed.get(); }

void EventSystem::Process(const PointerState& pointer) {
  // A consumed press stays consumed through its release frame, then clears.
  if (!m_pressActive) m_consumed = false;
  // Presses and releases need the hit now; a held or free pointer only answers
  // IsPointerOverUI(), worked out when asked (most frames nobody asks).
  const bool needHit = pointer.down || pointer.up;
  UiHit hit;
  if (needHit) hit = Raycast(pointer.position);
  m_overUI = static_cast<bool>(hit);
  m_overUIKnown = needHit || !pointer.held;
  m_position = pointer.position;
  if (pointer.down) {
    m_pressActive = true;
    m_consumed = m_overUI;
    m_pressed = hit.button;
  }
  if (pointer.up) {
    Button* pressed = m_pressed.get();
    m_pressed.Reset();
    m_pressActive = false;
    if (pressed && hit.button == pressed) pressed->Click();
  }
}

void EventSystem::ProcessInput() { Process(Input::Main().Pointer()); }

bool EventSystem::IsPointerOverUI() const {
  if (!m_overUIKnown) {
    m_overUI = static_cast<bool>(Raycast(m_position));
    m_overUIKnown = true;
  }
  return m_overUI;
}

bool IsPointerOverUI() { return EventSystem::Main().IsPointerOverUI(); }

int InstallEventSystemStage() {
  return AddFrameStage(FrameStage::Input, [] { EventSystem::Main().ProcessInput(); });
}

}  // namespace ll::ui
