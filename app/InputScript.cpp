#include "app/InputScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace ll::app {
namespace {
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
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      r.error = ToText(lineNo) + ": " + why;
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
      e.last = *f + 1;
    } else {
      return fail("unknown event " + std::string(kind));
    }
    r.events.push_back(e);
  }
  return r;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) {
  for (ScriptEvent& e : events) {
    if (e.kind == ScriptEvent::Kind::Dt) {
      m_steps.emplace_back(e.first, e.dt);
    } else {
      m_events.push_back(std::move(e));
    }
  }
  // A later line for the same frame wins, as for the pointer events.
  std::stable_sort(m_steps.begin(), m_steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<float> InputScriptPlayer::StepFor(int64_t frame) const {
  auto it = std::upper_bound(m_steps.begin(), m_steps.end(), frame,
                             [](int64_t f, const std::pair<int64_t, float>& s) { return f < s.first; });
  if (it == m_steps.begin()) return std::nullopt;
  return std::prev(it)->second;
}

int64_t InputScriptPlayer::LastFrame() const {
  int64_t last = -1;
  for (const auto& e : m_events) last = std::max(last, e.last);
  if (!m_steps.empty()) last = std::max(last, m_steps.back().first);
  return last;
}

void InputScriptPlayer::StateFor(int64_t frame, const Locator& locate, bool& pressed, glm::vec2& position) {
  if (m_releaseAt && *m_releaseAt == frame) {
    m_pressed = false;
    m_releaseAt.reset();
  }
  for (const ScriptEvent& e : m_events) {
    if (frame < e.first || frame > e.last) continue;
    switch (e.kind) {
      case ScriptEvent::Kind::Down:
        m_pressed = true;
        m_position = e.position;
        break;
      case ScriptEvent::Kind::Drag:
        m_pressed = true;
        m_position = e.position;
        break;
      case ScriptEvent::Kind::Up:
        m_pressed = false;
        break;
      case ScriptEvent::Kind::Dt:
        break;  // kept apart, see StepFor
      case ScriptEvent::Kind::Click:
        if (frame != e.first) break;
        if (glm::vec2 c; locate && locate(e.path, c)) {
          m_pressed = true;
          m_position = c;
          m_releaseAt = frame + 1;
        } else {
          LogError(Format("input script line {0}: no UI object at {1} on frame {2}", e.line, e.path, frame));
        }
        break;
    }
  }
  pressed = m_pressed;
  position = m_position;
}

}  // namespace ll::app
