// OrbLog: the SDK bundle's tagged log. Every line reads "{0} - {1}/{2}: {3}": the local date and
// time (en-US form), "SDKBundle", the tag and the message, written to the engine log as
// information (Log), warning (LogW) or error (LogE). A built game writes every line whatever
// the configured level (the level filters only inside a development editor, which this game
// has none of); DisableLogs switches the output off. Main thread only.
#pragma once
#include <string>
#include <string_view>

namespace OrbGames::Bundles::Internal {

enum class OrbLogLevel : int { ERROR = 0, WARNING = 1, DEBUG = 2 };

class OrbLog {
 public:
  static constexpr const char* TAG = "SDKBundle";
  static void Initialize(OrbLogLevel level);
  static OrbLogLevel Level();
  static void Log(std::string_view tag, std::string_view message);
  static void LogW(std::string_view tag, std::string_view message);
  static void LogE(std::string_view tag, std::string_view message);
  static std::string Format(std::string_view tag, std::string_view message);
  static void EnableLogs();
  static void DisableLogs();
  static bool IsLogsEnabled();
};

}  // namespace OrbGames::Bundles::Internal
