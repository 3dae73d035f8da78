/*
 * Gives a --set value its kind in two steps. The spelling alone picks a first kind, then the key's
 * declared kind, if it has one, accepts, converts or refuses it. An empty returned string means
 * the value fits.
 */
#include "app/StoreKeys.h"

#include "platform/core/Format.h"
#include "platform/prefs/StoredKey.h"

namespace ll::app {
namespace {

const char* KindWords(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "a whole number (from -2147483648 to 2147483647)";
    case PrefKind::Float:
      return "a number";
    case PrefKind::Text:
      return "text";
  }
  return "?";
}

}  // namespace

SetValue ClassifySetValue(std::string_view value) {
  SetValue v;
  v.text = std::string(value);
  const bool point = value.find('.') != std::string_view::npos;
  // The decimal point decides between the numbers: "12" is an Int, "12.0" a Float, and "1e5",
  // having no point, cannot become a Float.
  if (auto i = ParseInt(value); i && !point) {
    v.kind = PrefKind::Int;
    v.i = *i;
  } else if (auto f = ParseFloat(value); f && point) {
    v.kind = PrefKind::Float;
    v.f = *f;
  }
  return v;
}

std::optional<PrefKind> KnownKeyKind(std::string_view key) {
  if (const StoredKey* declared = StoredKeys::Find(key)) return declared->Kind();
  return std::nullopt;
}

std::string FitSetValue(std::string_view key, std::string_view value, SetValue& out) {
  out = ClassifySetValue(value);
  const std::optional<PrefKind> want = KnownKeyKind(key);
  if (!want || *want == out.kind) return {};
  if (*want == PrefKind::Text) {
    // The text as written is already in out.text, whatever the first kind was.
    out.kind = PrefKind::Text;
    return {};
  }
  if (*want == PrefKind::Float && out.kind == PrefKind::Int) {
    out.kind = PrefKind::Float;
    // Beyond 16777216 a float cannot hold every integer: 16777217 becomes 16777216.
    out.f = static_cast<float>(out.i);
    return {};
  }
  // Here `out` still holds the classified value, so only the returned text tells a caller of the
  // refusal.
  return Format("--set {0}={1}: the game reads {0} as {2}", key, value, KindWords(*want));
}

std::vector<std::string> StoredValueWarnings(const std::vector<PrefEntry>& entries) {
  std::vector<std::string> out;
  for (const PrefEntry& e : entries)
    if (std::string w = StoredKeys::Check(e); !w.empty()) out.push_back(std::move(w));
  return out;
}

}  // namespace ll::app
