// StoreKeys: the command line's view of the stored values the game declares
// (platform/prefs/StoredKey.h): the rule by which a `--set KEY=VALUE` value gets its kind, so
// that a value the game could not read under a key it knows ("--set Gold=lots") is refused on
// the command line instead of being written and then silently read as the default, and the
// start-up check that reports a stored value outside its owner's range.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Prefs.h"

namespace ll::app {

// A --set value with its kind.
struct SetValue {
  PrefKind kind{PrefKind::Text};
  int32_t i{0};
  float f{0.f};
  std::string text;
};

// An integer literal (32 bits) as integer, a number with a decimal point as float, anything
// else as text.
SetValue ClassifySetValue(std::string_view value);

// The kind the game reads `key` with; nothing for a key the game does not know (a key of
// another build, a test's own key), which --set writes as classified.
std::optional<PrefKind> KnownKeyKind(std::string_view key);

// The value --set writes under `key` into `out`, or why it cannot: a known key takes only
// what the game reads from it. An integer literal fits a float key (stored as float) and any
// value fits a text key (stored as the text written).
std::string FitSetValue(std::string_view key, std::string_view value, SetValue& out);

// One warning per entry that is not what its declaration says: a number outside the owner's
// range, another kind than the game reads, a float that is not a number. The values are kept
// as they are (the game never replaces a stored value); undeclared keys are not checked.
std::vector<std::string> StoredValueWarnings(const std::vector<PrefEntry>& entries);

}  // namespace ll::app
