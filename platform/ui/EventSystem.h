// EventSystem: turns the pointer into button clicks and tells the game whether the pointer is
// on the UI. Once per frame (input stage, after ll::Input::BeginFrame) Process() reads the
// pointer: on press it hits the UI (UiDraw Raycast: the topmost raycastable graphic of the
// screen-space canvases, later layer first, then later in tree order) and remembers the
// button that takes that graphic's clicks; on release over that same button, still
// interactable, the button is clicked. A press that began on the UI is "consumed": the game's
// steering must ignore it until its release (PointerConsumed()).
// Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace ll {
class Button;
class GameObject;
}  // namespace ll

namespace ll::ui {

class EventSystem {
 public:
  static EventSystem& Main();

  // One frame of pointer input (clicks are delivered inside this call).
  void Process(const PointerState& pointer);
  // Process(Input::Main().Pointer()).
  void ProcessInput();

  // The last processed pointer position lies on a raycastable UI graphic (while the pointer
  // is held, hit when first asked after Process, against the UI as it is then).
  bool IsPointerOverUI() const;
  // The press under way (or released this frame) began on the UI.
  bool PointerConsumed() const { return m_consumed; }
  // The button pressed and not yet released, or nullptr.
  Button* PressedButton() const;
  void Reset();

 private:
  Ref<Button> m_pressed;
  mutable bool m_overUI{false};
  mutable bool m_overUIKnown{true};
  glm::vec2 m_position{0.f};
  bool m_consumed{false};
  bool m_pressActive{false};
};

// EventSystem::Main().IsPointerOverUI().
bool IsPointerOverUI();
// Adds the input-stage hook that runs EventSystem::Main().ProcessInput() every frame. The app
// calls it once, after adding the hook that runs Input::BeginFrame. Returns the hook id.
int InstallEventSystemStage();

}  // namespace ll::ui
