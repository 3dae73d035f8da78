// StoredKey: the declaration of one stored value (or of a family of keys built from names),
// written once, beside the code that owns the value: its key, how it is stored, its default
// and the range its owner keeps it in. Persisted<T> (frame/LocalSave.h) takes its key and
// default from it; the command line's --set and the start-up check of the store read the
// catalogue of every declaration.
//
//   // CurrencyMgr.h: the declaration, used by the field and by anyone naming the key
//   static constexpr ll::StoredKey GOLD{"Gold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
//   Persisted<int32_t> m_gold{GOLD};
//   // CurrencyMgr.cpp: the owner puts its declarations in the catalogue, next to its code
//   LL_STORED_KEYS(CurrencyMgr::GOLD, CurrencyMgr::FUR, ...);
//
// A family declares every key of one pattern: "{}_Count" with the species names as its parts
// gives "Rabbit_Count", "Fox_Count", ...; a family with no parts takes a decimal number
// ("TaskComplete{}" gives "TaskComplete12").
//
// The range is a promise of the owner's code, not a rule of the store: a stored value outside
// it is kept as read (replacing it could destroy a balance) and reported once at start-up by
// StoredKeys::Check. The catalogue is filled before main runs (each owner's registration is a
// static object in the owner's own file, so it is present whenever its owner is linked) and
// is read-only afterwards.
//
// Index: StoredType, StoredKey, kStoredMax, StoredKeys (Find, All, Check, ExampleKeys),
//        LL_STORED_KEYS.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Prefs.h"

namespace ll {

// How a value is stored (the store holds integers, floats and texts; bools are the integers 1
// and 0, dates texts).
enum class StoredType : int32_t { Integer, Bool, Float, Text, Date };

// The kind a value of `type` has in the store.
constexpr PrefKind KindOf(StoredType type) {
  switch (type) {
    case StoredType::Integer:
    case StoredType::Bool:
      return PrefKind::Int;
    case StoredType::Float:
      return PrefKind::Float;
    case StoredType::Text:
    case StoredType::Date:
      return PrefKind::Text;
  }
  return PrefKind::Text;
}

inline constexpr double kStoredMax = INT32_MAX;
inline constexpr double kStoredMin = INT32_MIN;
// The ends of a float key's range.
inline constexpr double kStoredFloatMax = std::numeric_limits<float>::max();

struct StoredKey {
  // The key; for a family the pattern, "{}" where a part goes.
  std::string_view key;
  StoredType type{StoredType::Integer};
  // Read when the key is absent (integer and bool keys; 1 is true). Text keys give their
  // default where they are read.
  int32_t defaultValue{0};
  // The owner's range for integer, bool and float keys, both ends included.
  double min{kStoredMin};
  double max{kStoredMax};
  // A family's parts; empty with a "{}" in `key`: a decimal number.
  std::span<const std::string_view> parts{};

  constexpr PrefKind Kind() const { return KindOf(type); }
  constexpr bool IsFamily() const { return key.find("{}") != std::string_view::npos; }
  // The key as text, for the owner's reads and writes of a single key.
  constexpr operator std::string_view() const { return key; }  // NOLINT: a declaration names its key
  // The key of a family with `part` in place of "{}".
  std::string With(std::string_view part) const;
  // True when `name` is this key, or one of this family's.
  bool Matches(std::string_view name) const;
};

class StoredKeys {
 public:
  // Puts declarations into the catalogue (LL_STORED_KEYS does it before main).
  static void Add(std::initializer_list<const StoredKey*> keys);
  // Every declaration, in registration order.
  static const std::vector<const StoredKey*>& All();
  // The declaration of `name` (a single key or one of a family), or nothing.
  static const StoredKey* Find(std::string_view name);
  // The warning for a value stored under `entry.key`, when it is not what its declaration
  // says: another kind (the game reads its default instead), a number outside the range, a
  // float that is not a number. Empty when it fits or the key is not declared.
  static std::string Check(const PrefEntry& entry);
  // Every concrete key once: each single key and each part of a family (a decimal family
  // gives "1").
  static std::vector<std::string> ExampleKeys();
};

namespace stored_detail {
struct Registration {
  template <typename... K>
  explicit Registration(const K&... keys) {
    StoredKeys::Add({static_cast<const StoredKey*>(&keys)...});
  }
};
}  // namespace stored_detail

}  // namespace ll

#define LL_STORED_CAT2(a, b) a##b
#define LL_STORED_CAT(a, b) LL_STORED_CAT2(a, b)
// Puts the owner's declarations into the catalogue; once per owner, in its .cpp file.
#define LL_STORED_KEYS(...)                                                                    \
  namespace {                                                                                  \
  const ::ll::stored_detail::Registration LL_STORED_CAT(kStoredKeysOf, __LINE__){__VA_ARGS__}; \
  }
