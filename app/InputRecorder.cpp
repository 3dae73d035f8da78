#include "app/InputRecorder.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace ll::app {

bool InputRecorder::Open(const std::string& path) {
  m_path = path;
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) {
    LogError("cannot write the recording " + path + ": " + std::strerror(errno));
    return false;
  }
  // The replay line is written at the end, when the frame count is known; this one says what
  // the file is meanwhile. Written through at once, so that a file that takes nothing (a full
  // disk, /dev/full) is refused before the game starts.
  if (std::fputs("# lassoland input recording\n", m_file) < 0 || std::fflush(m_file) != 0) {
    LogError("cannot write the recording " + path + ": " + std::strerror(errno));
    std::fclose(m_file);
    m_file = nullptr;
    return false;
  }
  return true;
}

void InputRecorder::Fail(const char* when) {
  if (m_failed) return;
  m_failed = true;
  LogError(Format("writing the recording {0} failed {1}: {2}; the recording is not whole", m_path, when,
                  std::strerror(errno)));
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
  if (!m_file || m_failed) return;  // not recording, or the recording is lost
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
  if (std::ferror(m_file)) Fail(Format("at frame {0}", frame).c_str());
}

bool InputRecorder::Close(uint64_t seed, glm::ivec2 screen, int64_t frames) {
  if (!m_file) return !m_failed;  // not recording, or closed already
  // The seed as the command line reads it (a signed whole number).
  std::fprintf(m_file,
               "# replay: lassoland --headless --seed %" PRId64 " --screen %dx%d --frames %" PRId64 " --input %s\n",
               static_cast<int64_t>(seed), screen.x, screen.y, frames, m_path.c_str());
  const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
  if (!written) Fail("at the end");
  if (std::fclose(m_file) != 0) Fail("at closing");
  m_file = nullptr;
  return !m_failed;
}

InputRecorder::~InputRecorder() {
  if (m_file) std::fclose(m_file);
}

}  // namespace ll::app
