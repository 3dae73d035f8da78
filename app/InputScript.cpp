/*
 * Turns a text script into pointer states and time steps, frame by frame. ReadInputScriptFile
 * loads the text within a size bound, ParseInputScript checks it line by line into events, and
 * InputScriptPlayer plays them through StateFor and StepFor. The player keeps the pointer state
 * between frames and only moves forward through its sorted events, so StateFor must be asked for
 * frames in rising order. StepFor keeps no position and may be asked in any order.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace ll::app {
namespace {
// Splits at runs of spaces, tabs and carriage returns, so files with CRLF line ends parse the
// same. The words are views into the line and live only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t s = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > s) out.push_back(line.substr(s, i - s));
  }
  return out;
}

std::optional<float> Coord(std::string_view w) {
  auto f = ParseFloat(w);
  if (!f || !std::isfinite(*f)) return std::nullopt;
  return f;
}
}  // namespace

ScriptParse ParseInputScript(std::string_view text) {
  ScriptParse r;
  int lineNo = 0;
  for (std::string_view line : Split(text, '\n')) {
    // Counted before blank and comment lines are skipped, so errors name the line an editor shows.
    ++lineNo;
    // The cut is made at the first # anywhere in the line, so a click path cannot contain one.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      r.error = ToText(lineNo) + ": " + why;
      // One bad line voids the whole script: the events read so far are dropped, so a caller never
      // gets half a script.
      r.events.clear();
      return r;
    };
    if (w.size() < 2) return fail("expected FRAME and an event (down, drag, up, click)");
    ScriptEvent e;
    e.line = lineNo;
    std::string_view frame = w[0], kind = w[1];
    if (kind == "drag") {
      size_t dash = frame.find('-');
      if (dash == std::string_view::npos) return fail("drag needs a frame range FIRST-LAST");
      auto a = ParseInt64(frame.substr(0, dash)), b = ParseInt64(frame.substr(dash + 1));
      if (!a || !b || *a < 0 || *b < *a) return fail("bad frame range " + std::string(frame));
      // The check above gives first <= last, so bounding the last frame bounds both.
      if (*b > kMaxScriptFrame)
        return fail(Format("frame {0} is beyond the last frame a script can name ({1})", *b, kMaxScriptFrame));
      if (w.size() != 4) return fail("drag needs X and Y");
      auto x = Coord(w[2]), y = Coord(w[3]);
      if (!x || !y) return fail("bad coordinates");
      e.kind = ScriptEvent::Kind::Drag;
      e.first = *a;
      e.last = *b;
      e.position = {*x, *y};
      r.events.push_back(e);
      continue;
    }
    auto f = ParseInt64(frame);
    if (!f || *f < 0) return fail("bad frame number " + std::string(frame));
    if (*f > kMaxScriptFrame)
      return fail(Format("frame {0} is beyond the last frame a script can name ({1})", *f, kMaxScriptFrame));
    e.first = e.last = *f;
    if (kind == "down") {
      if (w.size() != 4) return fail("down needs X and Y");
      auto x = Coord(w[2]), y = Coord(w[3]);
      if (!x || !y) return fail("bad coordinates");
      e.kind = ScriptEvent::Kind::Down;
      e.position = {*x, *y};
    } else if (kind == "up") {
      if (w.size() != 2) return fail("up takes nothing after it");
      e.kind = ScriptEvent::Kind::Up;
    } else if (kind == "dt") {
      if (w.size() != 3) return fail("dt needs SECONDS");
      auto d = ParseFloat(w[2]);
      if (!d || !std::isfinite(*d) || *d <= 0.f || *d > 1.f) return fail("dt needs seconds above 0 and at most 1");
      e.kind = ScriptEvent::Kind::Dt;
      e.dt = *d;
    } else if (kind == "click") {
      if (w.size() != 3) return fail("click needs one scene PATH");
      e.kind = ScriptEvent::Kind::Click;
      e.path = std::string(w[2]);
      // A click presses on its frame and lets go on the next: "10 click PATH" spans frames 10 to
      // 11, so the last frame of the script includes the release.
      e.last = *f + 1;
    } else {
      return fail("unknown event " + std::string(kind));
    }
    r.events.push_back(e);
  }
  return r;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) {
  // Time steps are kept apart from the pointer events.
  for (ScriptEvent& e : events) {
    m_lastFrame = std::max(m_lastFrame, e.last);
    if (e.kind == ScriptEvent::Kind::Dt) {
      m_steps.emplace_back(e.first, e.dt);
    } else {
      m_events.push_back(std::move(e));
    }
  }
  // Stable, so events that start on the same frame keep their file order.
  std::stable_sort(m_events.begin(), m_events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.first < b.first; });
  // A later line for the same frame wins, as for the pointer events.
  std::stable_sort(m_steps.begin(), m_steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<float> InputScriptPlayer::StepFor(int64_t frame) const {
  // Finds the first step after the frame; the one before it is in force. With steps at frames 0
  // and 10, frame 9 gets the first and frame 10 the second. Before the first step there is no
  // answer, and the caller picks the time step.
  auto it = std::upper_bound(m_steps.begin(), m_steps.end(), frame,
                             [](int64_t f, const std::pair<int64_t, float>& s) { return f < s.first; });
  if (it == m_steps.begin()) return std::nullopt;
  return std::prev(it)->second;
}

bool InputScriptPlayer::StateFor(int64_t frame, const Locator& locate, bool& pressed, glm::vec2& position) {
  // Both outputs are set first, so a call that returns false still hands back the state from
  // before this frame.
  pressed = m_pressed;
  position = m_position;
  if (!m_error.empty()) return false;
  // The release of a click comes before this frame's events, so a down on the same frame presses
  // again. The <= lets go even when the exact frame was skipped.
  if (m_releaseAt && *m_releaseAt <= frame) {
    m_pressed = false;
    m_releaseAt.reset();
  }
  // The events of this frame: those that start on it, and the latest drag (in file order)
  // that holds it. A point event on a frame that was skipped is not played.
  m_now.clear();
  for (; m_next < m_events.size() && m_events[m_next].first <= frame; ++m_next) {
    const ScriptEvent& e = m_events[m_next];
    if (e.kind == ScriptEvent::Kind::Drag) {
      if (e.last >= frame) m_drags.push(DragRef{e.line, m_next});
    } else if (e.first == frame) {
      m_now.push_back(m_next);
    }
  }
  while (!m_drags.empty() && m_events[m_drags.top().index].last < frame) m_drags.pop();
  if (!m_drags.empty()) m_now.push_back(m_drags.top().index);
  // Played in file order, so the last line decides the frame: a down followed by an up on the same
  // frame leaves the pointer released.
  std::sort(m_now.begin(), m_now.end(), [&](size_t a, size_t b) { return m_events[a].line < m_events[b].line; });

  for (size_t i : m_now) {
    const ScriptEvent& e = m_events[i];
    switch (e.kind) {
      case ScriptEvent::Kind::Down:
      case ScriptEvent::Kind::Drag:
        // Nothing lets go when a drag's range ends: the pointer stays pressed at the last position
        // until an up.
        m_pressed = true;
        m_position = e.position;
        break;
      case ScriptEvent::Kind::Up:
        m_pressed = false;
        break;
      case ScriptEvent::Kind::Dt:
        break;  // kept in m_steps
      case ScriptEvent::Kind::Click: {
        glm::vec2 c(0.f);
        // The path is looked up on the frame the click plays, so it hits the object where it is
        // then. An empty answer means found, other text is the reason it was not.
        std::string why = locate ? locate(e.path, c) : std::string("nothing can be clicked in this run");
        if (!why.empty()) {
          // The error is kept, so each later call returns false too.
          m_error = Format("{0}: click {1} on frame {2}: {3}", e.line, e.path, frame, why);
          return false;
        }
        m_pressed = true;
        m_position = c;
        m_releaseAt = frame + 1;
        break;
      }
    }
  }
  pressed = m_pressed;
  position = m_position;
  return true;
}

namespace {
const char* FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}
}  // namespace

// Returns the whole text or nothing: on failure, error says why and no partial text comes back. An
// empty file is a success with an empty string.
std::optional<std::string> ReadInputScriptFile(const std::string& path, std::string& error) {
  // O_NONBLOCK: opening a pipe must not wait for a writer before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Format("cannot read the input script {0}: {1}", path, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  // Asked of the open descriptor, not the path, so the kind and size belong to the very file that
  // is read below.
  if (::fstat(fd, &st) != 0) {
    error = Format("cannot read the input script {0}: {1}", path, std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    error = Format("the input script {0} is {1}, not a file", path, FileKind(st.st_mode));
  } else if (static_cast<uint64_t>(st.st_size) > kMaxInputScriptBytes) {
    error = Format("the input script {0} is {1} bytes, more than the {2} a script may hold", path,
                   static_cast<int64_t>(st.st_size), kMaxInputScriptBytes);
  } else {
    // Read to the end, but never past the bound (a file that grows meanwhile is refused too).
    text.emplace();
    // The size only saves reallocations; the loop reads until the end of the file, whatever size
    // was reported.
    text->reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // A read interrupted by a signal has taken nothing and is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Format("cannot read the input script {0}: {1}", path, std::strerror(errno));
        text.reset();
        break;
      }
      if (n == 0) break;
      if (text->size() + static_cast<size_t>(n) > kMaxInputScriptBytes) {
        error =
            Format("the input script {0} holds more than the {1} bytes a script may hold", path, kMaxInputScriptBytes);
        text.reset();
        break;
      }
      text->append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

}  // namespace ll::app
