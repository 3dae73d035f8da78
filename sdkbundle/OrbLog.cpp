/*
 * Builds tagged lines and hands them to the engine log at three severities while one switch is on.
 * That switch and the level are file-wide state, and their setters first make sure a reset will
 * restore both. The level is only stored and returned; no write consults it.
 */
#include "sdkbundle/OrbLog.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"

namespace OrbGames::Bundles::Internal {
namespace {
constexpr OrbLogLevel kDefaultLevel = OrbLogLevel::DEBUG;
OrbLogLevel g_level = kDefaultLevel;
bool g_enabled = true;
// Called before every change of the two: a reset starts them over.
void Resettable() {
  // The static's initializer runs once, on the first call, so repeated changes register a single
  // reset callback; the comma expression yields true.
  static const bool registered = (ll::RegisterReset([] {
                                    g_level = kDefaultLevel;
                                    g_enabled = true;
                                  }),
                                  true);
  (void)registered;
}
}  // namespace

void OrbLog::Initialize(OrbLogLevel level) {
  Resettable();
  g_level = level;
}
OrbLogLevel OrbLog::Level() { return g_level; }

// Tag "OrbSDKBundle" with message "Initializing Ad" gives the date, then " -
// SDKBundle/OrbSDKBundle: Initializing Ad".
std::string OrbLog::Format(std::string_view tag, std::string_view message) {
  std::string out = ll::DateTime::NowLocal().ToText();
  out += " - ";
  out += TAG;
  out += '/';
  out += tag;
  out += ": ";
  out += message;
  return out;
}

void OrbLog::Log(std::string_view tag, std::string_view message) {
  if (g_enabled) ll::LogInfo(Format(tag, message));
}
void OrbLog::LogW(std::string_view tag, std::string_view message) {
  if (g_enabled) ll::LogWarning(Format(tag, message));
}
void OrbLog::LogE(std::string_view tag, std::string_view message) {
  if (g_enabled) ll::LogError(Format(tag, message));
}
void OrbLog::EnableLogs() {
  Resettable();
  g_enabled = true;
}
void OrbLog::DisableLogs() {
  Resettable();
  g_enabled = false;
}
bool OrbLog::IsLogsEnabled() { return g_enabled; }

}  // namespace OrbGames::Bundles::Internal
