// InputRecorder (--record FILE): writes the pointer the game saw on every frame as an input
// script (app/InputScript.h), with a dt line whenever the frame's time step changes, so that a
// window game, which runs on real time, replays headless frame for frame:
//   lassoland --headless --seed S --screen WxH --frames N --input FILE
// (the header line of the file gives the values). Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <glm/glm.hpp>
#include <string>

#include "platform/input/Input.h"

namespace ll::app {

class InputRecorder {
 public:
  // Opens `path` for writing and writes its first line through; false (and a log line) when
  // it cannot.
  bool Open(const std::string& path);
  // One frame: its time step and the pointer state the frame reads. A write that fails (a full
  // disk) logs one line and makes Failed() true: the run ends, since the recording would not
  // replay what was played.
  void Frame(int64_t frame, float dt, const PointerState& pointer);
  // Writes the header facts and closes the file; false (and a line) when the file could not be
  // written whole. Safe to call twice.
  bool Close(uint64_t seed, glm::ivec2 screen, int64_t frames);
  bool Failed() const { return m_failed; }
  ~InputRecorder();

  // The script text of one frame's changes (used by Frame; exposed for tests).
  static std::string Line(int64_t frame, const char* what, glm::vec2 p);

 private:
  std::FILE* m_file{nullptr};
  std::string m_path;
  bool m_held{false};
  glm::vec2 m_pos{0.f};
  float m_dt{-1.f};
  bool m_failed{false};

  void Fail(const char* when);
};

}  // namespace ll::app
