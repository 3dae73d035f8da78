// Pointer input: the primary pointer's pressed / held / released state this frame and its
// position in pixels (origin bottom-left, y up), from the window or an input script.
// The source writes a sample once per frame (FrameStage::Input); the game reads it.
// Main thread only.
#pragma once
#include <glm/glm.hpp>

namespace ll {

struct PointerState {
  bool down{false};         // went down this frame
  bool held{false};         // is down this frame (true on the down frame too)
  bool up{false};           // was released this frame
  glm::vec2 position{0.f};  // pixels, bottom-left origin, y up
};

class Input {
 public:
  static Input& Main();

  // The source reports the raw pointer for the coming frame: pressed or not, and where.
  void Feed(bool pressed, const glm::vec2& position);
  // Computes this frame's down/held/up from the last fed sample; called once per frame.
  void BeginFrame();

  const PointerState& Pointer() const { return m_state; }
  bool GetMouseButtonDown() const { return m_state.down; }
  bool GetMouseButton() const { return m_state.held; }
  bool GetMouseButtonUp() const { return m_state.up; }
  glm::vec2 MousePosition() const { return m_state.position; }

  // Screen size in pixels (the app sets it from --screen or the window's drawable size).
  glm::ivec2 ScreenSize() const { return m_screen; }
  void SetScreenSize(const glm::ivec2& s) { m_screen = s; }
  // The parts of the screen that rounded corners, a notch or the system's bars cover, in
  // pixels from each edge; the UI keeps its controls out of them. Zero on a desktop window.
  struct Insets {
    float left{0.f}, right{0.f}, bottom{0.f}, top{0.f};
  };
  const Insets& SafeInsets() const { return m_safe; }
  void SetSafeInsets(const Insets& i) { m_safe = i; }

  void Reset();

 private:
  PointerState m_state;
  bool m_fedPressed{false};
  bool m_wasPressed{false};
  // A press and release that both arrive between two frames still give a down, then an up.
  bool m_pressedSinceLastFrame{false};
  bool m_releasedSinceLastFrame{false};
  glm::vec2 m_fedPosition{0.f};
  glm::ivec2 m_screen{750, 1334};
  Insets m_safe;
};

}  // namespace ll
