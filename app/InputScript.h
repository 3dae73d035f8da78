// Input scripts: one pointer event per line, '#' starts a comment. Frames count from 0.
//   FRAME down X Y         press at pixel X, Y (bottom-left origin, y up)
//   FIRST-LAST drag X Y    held at X, Y on every frame of the range (both included)
//   FRAME up               release
//   FRAME click PATH       press on FRAME and release on FRAME+1 at the centre of the UI
//                          object at scene PATH (found when FRAME comes)
//   FRAME dt SECONDS       from FRAME on, each frame takes SECONDS of game time (a recorded
//                          window game, which runs on real time, writes one per change)
// Between events the pointer keeps its last state.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ll::app {

struct ScriptEvent {
  enum class Kind { Down, Drag, Up, Click, Dt } kind{Kind::Down};
  int64_t first{0};
  int64_t last{0};
  glm::vec2 position{0.f};
  std::string path;
  float dt{0.f};  // Dt: the time step
  int line{0};
};

struct ScriptParse {
  std::vector<ScriptEvent> events;
  std::string error;  // "LINE: reason" when malformed
  bool ok() const { return error.empty(); }
};

ScriptParse ParseInputScript(std::string_view text);

class InputScriptPlayer {
 public:
  // Finds the centre in pixels of the UI object at a scene path; false when there is none.
  using Locator = std::function<bool(const std::string& path, glm::vec2& out)>;

  explicit InputScriptPlayer(std::vector<ScriptEvent> events);
  // The pointer (pressed, position) for `frame`; frames must come in increasing order.
  void StateFor(int64_t frame, const Locator& locate, bool& pressed, glm::vec2& position);
  // The time step the script sets for `frame` (its last dt line at or before it), if any.
  std::optional<float> StepFor(int64_t frame) const;
  int64_t LastFrame() const;

 private:
  std::vector<ScriptEvent> m_events;
  std::vector<std::pair<int64_t, float>> m_steps;  // (frame, dt), by frame
  bool m_pressed{false};
  glm::vec2 m_position{0.f};
  std::optional<int64_t> m_releaseAt;  // a click's release frame
};

}  // namespace ll::app
