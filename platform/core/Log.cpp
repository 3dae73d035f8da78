/*
 * Hands each line first to the live captures, then to stderr if the switch is on and the level
 * reaches the minimum. Captures and settings share one state object, built on first use. A capture
 * adds its own address there when constructed and removes it when destroyed, so the list holds no
 * dangling pointers.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Reset.h"

namespace ll {
namespace {
struct LogState {
  std::vector<LogCapture*> captures;
  LogLevel minLevel{LogLevel::Info};
  bool stderrEnabled{true};
};
LogState& State() {
  static LogState s;
  // The levels and the stderr switch start over; captures belong to their owners' scopes.
  static const bool resettable = (RegisterReset([] {
                                    s.minLevel = LogState().minLevel;
                                    s.stderrEnabled = LogState().stderrEnabled;
                                  }),
                                  true);
  (void)resettable;
  return s;
}
}  // namespace

const char* LogLevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enum, which is then labelled as info.
  return "info";
}

void Log(LogLevel level, std::string_view text) {
  LogState& s = State();
  for (LogCapture* c : s.captures) c->Push(LogEntry{level, std::string(text)});
  // The enum's order matters: with a minimum of Warning (1), Info (0) stays off stderr while Error
  // (2) passes.
  if (s.stderrEnabled && level >= s.minLevel) {
    // A string_view need not end in a zero byte, so the precision bounds the read.
    std::fprintf(stderr, "%s: %.*s\n", LogLevelPrefix(level), static_cast<int>(text.size()), text.data());
  }
}

void SetLogStderrMinLevel(LogLevel level) { State().minLevel = level; }
void SetLogStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

// An empty fragment matches the first entry, giving 0, or -1 when nothing was captured.
int LogCapture::IndexOf(std::string_view fragment) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace ll
