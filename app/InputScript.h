// Input scripts: one pointer event per line, '#' starts a comment. Frames count from 0.
//   FRAME down X Y         press at pixel X, Y (bottom-left origin, y up)
//   FIRST-LAST drag X Y    held at X, Y on every frame of the range (both included)
//   FRAME up               release
//   FRAME click PATH       press on FRAME and release on FRAME+1 at the centre of the UI
//                          object at scene PATH (found when FRAME comes; a path with no
//                          object, or an object that is not active, is a script error)
//   FRAME dt SECONDS       from FRAME on, each frame takes SECONDS of game time (a recorded
//                          window game, which runs on real time, writes one per change)
// Between events the pointer keeps its last state. Frame numbers run from 0 to
// kMaxScriptFrame; events are indexed by frame, so a frame costs the same in a long script.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace ll::app {

// The last frame a script may name (about 500 years at 60 frames a second); a larger number
// is a malformed line rather than arithmetic that overflows.
inline constexpr int64_t kMaxScriptFrame = 999'999'999'999;

// The largest input script read, 64 MiB: a recording of a million frames of steady dragging
// takes about 30 MB. A larger file is refused before any of it is read.
inline constexpr uint64_t kMaxInputScriptBytes = uint64_t{64} << 20;

// The text of the script file at `path`, or nothing with `error` saying why: it cannot be
// opened, is not a regular file (a directory, a pipe, a device: a script is a file that ends),
// or holds more than kMaxInputScriptBytes.
std::optional<std::string> ReadInputScriptFile(const std::string& path, std::string& error);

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
  bool Ok() const { return error.empty(); }
};

ScriptParse ParseInputScript(std::string_view text);

class InputScriptPlayer {
 public:
  // Finds the centre in pixels of the UI object at a scene path; returns why it cannot be
  // clicked ("no object at this path", "not active", ...), empty when `out` holds the centre.
  using Locator = std::function<std::string(const std::string& path, glm::vec2& out)>;

  explicit InputScriptPlayer(std::vector<ScriptEvent> events);
  // The pointer (pressed, position) for `frame`; frames must come in increasing order. False
  // when an event of this frame cannot be played (a click on nothing): Error() says why, the
  // pointer is left as it was and the script plays no further.
  bool StateFor(int64_t frame, const Locator& locate, bool& pressed, glm::vec2& position);
  int64_t LastFrame() const { return m_lastFrame; }
  // The time step the script sets for `frame` (its last dt line at or before it), if any.
  std::optional<float> StepFor(int64_t frame) const;
  // "line N: ..." of the event that could not be played; empty while none failed.
  const std::string& Error() const { return m_error; }

 private:
  // Events in order of their first frame (file order among equal frames).
  std::vector<ScriptEvent> m_events;
  std::vector<std::pair<int64_t, float>> m_steps;  // the dt lines as (frame, dt), by frame
  size_t m_next{0};                                // first event not yet started
  // Drags that have started, by file position (the latest in the file on top); ones that
  // have ended are dropped when they reach the top.
  struct DragRef {
    int line;
    size_t index;
    bool operator<(const DragRef& o) const { return line < o.line; }
  };
  std::priority_queue<DragRef> m_drags;
  std::vector<size_t> m_now;  // events of the current frame, reused
  int64_t m_lastFrame{-1};
  bool m_pressed{false};
  glm::vec2 m_position{0.f};
  std::optional<int64_t> m_releaseAt;  // a click's release frame
  std::string m_error;
};

}  // namespace ll::app
