/*
 * Decides how a `--set KEY=VALUE` pair is stored, so that a value lands in the store with the kind
 * the game reads it with. The value's spelling first suggests a kind; the key is then looked up in
 * a fixed table and in a few name patterns. Where the two differ, the value is converted if that
 * loses no meaning, otherwise a reason is returned. Keys that match nothing keep the kind their
 * spelling gave. Nothing here touches the store: `ApplySet` in the runner writes the result.
 */
#include "app/StoreKeys.h"

#include <array>
#include <cmath>

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FarmMgr.h"
#include "economy/GradeMgr.h"
#include "economy/SignMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/AnimalType.h"
#include "frame/EconomyTypes.h"
#include "frame/SettingsMgr.h"
#include "platform/core/Format.h"

namespace ll::app {
namespace {

struct KeyKind {
  std::string_view key;
  PrefKind kind;
};

// Keys with one fixed name. Bools are stored as integers (1 true, 0 false); dates as text.
const std::array kFixedKeys{
    KeyKind{CurrencyMgr::GOLD, PrefKind::Int},
    KeyKind{CurrencyMgr::FUR, PrefKind::Int},
    KeyKind{CurrencyMgr::DIAMOND, PrefKind::Int},
    KeyKind{CurrencyMgr::EXTRA_GOLD, PrefKind::Int},
    KeyKind{CurrencyMgr::OFFSET_GOLD, PrefKind::Int},
    KeyKind{CurrencyMgr::OFFSET_FUR, PrefKind::Int},
    KeyKind{CurrencyMgr::OFFSET_DIAMOND, PrefKind::Int},
    KeyKind{CapacityMgr::CUR_CAPACITY, PrefKind::Int},
    KeyKind{UpgradeMgr::CATCH_POWER, PrefKind::Int},
    KeyKind{UpgradeMgr::CAPACITY, PrefKind::Int},
    KeyKind{UpgradeMgr::MOVE_SPEED, PrefKind::Int},
    KeyKind{UpgradeMgr::CATCH_RANGE, PrefKind::Int},
    KeyKind{UpgradeMgr::ROPE, PrefKind::Int},
    KeyKind{UpgradeMgr::EXTRA_POWER, PrefKind::Int},
    KeyKind{UpgradeMgr::EXTRA_CAPACITY, PrefKind::Int},
    KeyKind{UpgradeMgr::EXTRA_SPEED, PrefKind::Int},
    KeyKind{UpgradeMgr::SHOP_EXTRA_POWER, PrefKind::Int},
    KeyKind{UpgradeMgr::BLACK_SHOP_CAR, PrefKind::Int},
    KeyKind{GradeMgr::GRADE, PrefKind::Int},
    KeyKind{GradeMgr::EXP, PrefKind::Int},
    KeyKind{GradeMgr::EXTRA_EXP, PrefKind::Int},
    KeyKind{"Level", PrefKind::Int},  // LevelMgr's keys are members of its instance
    KeyKind{"LogLevel", PrefKind::Int},
    KeyKind{FarmMgr::DURATION, PrefKind::Int},
    KeyKind{FarmMgr::QUANTITY, PrefKind::Int},
    KeyKind{FarmMgr::NOW_GOLD, PrefKind::Int},
    KeyKind{SignMgr::LAST_SIGNED_TIME, PrefKind::Text},
    KeyKind{SettingsMgr::MUSIC_KEY, PrefKind::Int},
    KeyKind{SettingsMgr::VIRATE_KEY, PrefKind::Int},
    KeyKind{"REMOVE_NO_KEY", PrefKind::Int},
    KeyKind{"OrbBundle_GameCount", PrefKind::Int},
    KeyKind{"OrbBundle_SuccessfulGameCount", PrefKind::Int},
    KeyKind{"OrbBundle_Level", PrefKind::Text},
    KeyKind{"OrbBundle_HighScore", PrefKind::Float},
    KeyKind{"OrbBundle_AppLaunchCount", PrefKind::Int},
    KeyKind{"OrbBundle_FSShownCount", PrefKind::Int},
    KeyKind{"OrbBundle_RVShownCount", PrefKind::Int},
    KeyKind{"ORB_ANALYTICS_USER_IDENTIFIER", PrefKind::Text},
    KeyKind{"AnalyticsServer", PrefKind::Int},
    KeyKind{"RemoteConfigServer", PrefKind::Int},
};

// Empty text counts as no digits, so a bare prefix with no number after it is not taken for a
// numbered key.
bool AllDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// "<Species>_Count" and "<Species>_OffsetCount".
bool IsSpeciesKey(std::string_view key) {
  for (std::string_view suffix : {std::string_view("_Count"), std::string_view("_OffsetCount")}) {
    // The size test must come first: with a key shorter than the suffix the unsigned subtraction
    // would wrap and `substr` would throw. It also turns down a bare "_Count" with no species
    // before it.
    if (key.size() <= suffix.size() || key.substr(key.size() - suffix.size()) != suffix) continue;
    const std::string_view species = key.substr(0, key.size() - suffix.size());
    for (const auto& n : EnumNames<AnimalType>::names)
      if (n.name == species) return true;
  }
  return false;
}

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

// `text` keeps the raw value whatever the kind, which lets `FitSetValue` fall back to text later.
// The decimal point decides between the numbers: "3" is an Int and "3.0" a Float, while "1e3" has
// no point and so never becomes a Float here.
SetValue ClassifySetValue(std::string_view value) {
  SetValue v;
  v.text = std::string(value);
  const bool point = value.find('.') != std::string_view::npos;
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
  for (const KeyKind& k : kFixedKeys)
    if (k.key == key) return k.kind;
  for (const auto& n : EnumNames<TaskType>::names)  // task progress, by task type name
    if (n.name == key) return PrefKind::Int;
  // 12 is the length of "TaskComplete": "TaskComplete7" leaves "7" and matches, "TaskComplete7a"
  // does not.
  if (key.starts_with("TaskComplete") && AllDigits(key.substr(12))) return PrefKind::Int;
  if (IsSpeciesKey(key)) return PrefKind::Int;
  return std::nullopt;
}

// An empty return means `out` is ready to store; on a reason, `out` still holds the kind guessed
// from the spelling and must not be stored.
std::string FitSetValue(std::string_view key, std::string_view value, SetValue& out) {
  out = ClassifySetValue(value);
  const std::optional<PrefKind> want = KnownKeyKind(key);
  if (!want || *want == out.kind) return {};
  if (*want == PrefKind::Text) {
    out.kind = PrefKind::Text;
    return {};
  }
  // "OrbBundle_HighScore=3" becomes 3.0 here. Whole numbers beyond 16777216 may be rounded, as a
  // float cannot hold them all.
  if (*want == PrefKind::Float && out.kind == PrefKind::Int) {
    out.kind = PrefKind::Float;
    out.f = static_cast<float>(out.i);
    return {};
  }
  // Left over are a fraction or text for an Int key and text for a Float key: "Level=2.5" is
  // refused, not cut to 2.
  return Format("--set {0}={1}: the game reads {0} as {2}", key, value, KindWords(*want));
}

}  // namespace ll::app
