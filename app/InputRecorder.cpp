#include "app/InputRecorder.h"

#include <cinttypes>

#include "platform/core/Log.h"

namespace ll::app {

bool InputRecorder::Open(const std::string& path) {
  m_path = path;
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) {
    LogError("cannot write the recording " + path);
    return false;
  }
  // The replay line is written at the end, when the frame count is known; this one says what
  // the file is meanwhile.
  std::fputs("# lassoland input recording\n", m_file);
  return true;
}

std::string InputRecorder::Line(int64_t frame, const char* what, glm::vec2 p) {
  char buf[160];
  if (what[0] == 'u') {
    std::snprintf(buf, sizeof buf, "%" PRId64 " up\n", frame);
  } else if (what[0] == 'd' && what[1] == 'o') {
    std::snprintf(buf, sizeof buf, "%" PRId64 " down %.9g %.9g\n", frame, static_cast<double>(p.x),
                  static_cast<double>(p.y));
  } else {
    std::snprintf(buf, sizeof buf, "%" PRId64 "-%" PRId64 " drag %.9g %.9g\n", frame, frame, static_cast<double>(p.x),
                  static_cast<double>(p.y));
  }
  return buf;
}

void InputRecorder::Frame(int64_t frame, float dt, const PointerState& pointer) {
  if (!m_file) return;  // not recording
  if (dt != m_dt) {
    std::fprintf(m_file, "%" PRId64 " dt %.9g\n", frame, static_cast<double>(dt));
    m_dt = dt;
  }
  std::string out;
  if (pointer.held && !m_held) {
    out = Line(frame, "down", pointer.position);
  } else if (pointer.held && pointer.position != m_pos) {
    out = Line(frame, "drag", pointer.position);
  } else if (!pointer.held && m_held) {
    // The release may come at another point than the last hold: move there, then let go.
    if (pointer.position != m_pos) out = Line(frame, "drag", pointer.position);
    out += Line(frame, "up", pointer.position);
  }
  if (!out.empty()) std::fputs(out.c_str(), m_file);
  m_held = pointer.held;
  m_pos = pointer.position;
}

void InputRecorder::Close(uint64_t seed, glm::ivec2 screen, int64_t frames) {
  if (!m_file) return;  // not recording
  // The seed as the command line reads it (a signed whole number).
  std::fprintf(m_file,
               "# replay: lassoland --headless --seed %" PRId64 " --screen %dx%d --frames %" PRId64 " --input %s\n",
               static_cast<int64_t>(seed), screen.x, screen.y, frames, m_path.c_str());
  if (std::fclose(m_file) != 0) LogError("cannot write the recording " + m_path);
  m_file = nullptr;
}

InputRecorder::~InputRecorder() {
  if (m_file) std::fclose(m_file);
}

}  // namespace ll::app
