/*
 * Builds each line in Format and passes it to the engine log at the matching severity, with one
 * switch shared by all three methods.
 */
#include "sdkbundle/OrbLog.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"

namespace OrbGames::Bundles::Internal {
namespace {
OrbLogLevel g_level = OrbLogLevel::DEBUG;
bool g_enabled = true;
}  // namespace

// The level is only kept for Level to return; the writing methods test g_enabled alone.
void OrbLog::Initialize(OrbLogLevel level) { g_level = level; }
OrbLogLevel OrbLog::Level() { return g_level; }

// Tag "Ads" with message "ready" gives the local time followed by " - SDKBundle/Ads: ready".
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
void OrbLog::EnableLogs() { g_enabled = true; }
void OrbLog::DisableLogs() { g_enabled = false; }
bool OrbLog::IsLogsEnabled() { return g_enabled; }

}  // namespace OrbGames::Bundles::Internal
