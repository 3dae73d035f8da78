/*
 * Forwards typed reads and writes to the preference store that is current at the moment of the
 * call. No store is remembered between calls, so the first use after a reset reaches the new one.
 */
#include "frame/LocalSave.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"

namespace {
// The current store (a reset closes it: platform/prefs registers that itself).
ll::PrefsStore& Store() { return ll::Prefs::Current(); }
}  // namespace

int32_t LocalSave::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }

void LocalSave::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
  // The default becomes 1 or 0 to pass the same test as a stored value. A stored 2 reads as false.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }

void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

void LocalSave::DeleteAll() { Store().DeleteAll(); }

// The batch is bound to the store that is current at this point.
LocalSave::Batch::Batch() : m_batch(Store()) {}
