// Logging: three levels written to stderr as "info: TEXT", "warning: TEXT", "error: TEXT".
// Index: LogLevel, LogInfo/LogWarning/LogError, LogCapture (test sink), SetLogMinLevel.
// Main thread only (the capture sink is not locked).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ll {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level{LogLevel::Info};
  std::string text;
};

// Writes one line at the given level to every sink (stderr unless muted, plus captures).
void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

// Lines below this level are not written to stderr (captures still see them).
void SetLogStderrMinLevel(LogLevel level);
// Turns the stderr sink off or on (tests keep their output quiet with it).
void SetLogStderrEnabled(bool enabled);

// Collects every line logged while it lives; captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return m_entries; }
  // True when some line at `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  // Number of lines at `level`.
  int Count(LogLevel level) const;
  // Index of the first line containing `fragment` at any level, or -1.
  int IndexOf(std::string_view fragment) const;
  void Clear() { m_entries.clear(); }

  void Push(LogEntry entry) { m_entries.push_back(std::move(entry)); }

 private:
  std::vector<LogEntry> m_entries;
};

const char* LogLevelPrefix(LogLevel level);

}  // namespace ll
