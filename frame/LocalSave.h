// LocalSave: the game's typed access to the preference store (ll::Prefs::Current()). Every
// operation passes straight through to the store, which has the value on disk when the setter
// returns; there is no save step. Encodings:
// - bool: integer 1 (true) or 0 (false); reads true exactly when the stored integer is 1, the
//   default when the key is absent (or holds a float or text).
// - enumeration-named key: the key is the value's name from EnumNames<E> (TaskType::SignInDay
//   gives "SignInDay"); the value is an integer.
// - date: a text, DateTime::ToText() ("3/4/2026 12:00:00 AM"), read back with DateTime::Parse
//   by its owner: SetString(key, date.ToText()).
// A read of a key stored with another kind gives the default (see platform/prefs/Prefs.h).
//
// Values that change together are written in one LocalSave::Batch, so that a killed game
// finds all of them or none (one SQLite transaction):
//
//   void BuyUpgrade() {
//     LocalSave::Batch batch;                       // grant and payment land together
//     if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, price)) return;
//     UpgradeMgr::Instance().SetCatchPower(level + 1);
//   }                                               // committed when the scope ends
//
// The setters inside run as usual (fields, messages); their keys are read back at once but
// reach the file only when the outermost batch ends. Batches nest (an inner one joins the
// outer), so a manager may batch its own keys and still be called inside a caller's batch.
// A batch is one step of game logic: never keep one across frames.
// A test reset (ll::ResetEverything) drops the current store; the next use starts on a fresh
// memory store. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "frame/EnumNames.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/StoredKey.h"

class LocalSave {
 public:
  // The stored integer, or `defaultValue` when absent.
  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  // The same with the key EnumToString(obj).
  template <NamedEnum E>
  static int32_t GetInt(E obj, int32_t defaultValue) {
    return GetInt(EnumToString(obj), defaultValue);
  }
  // Creates or replaces the integer key.
  static void SetInt(std::string_view key, int32_t value);
  // The same with the key EnumToString(obj).
  template <NamedEnum E>
  static void SetInt(E obj, int32_t value) {
    SetInt(EnumToString(obj), value);
  }
  // True exactly when the stored integer is 1; `defaultValue` when absent.
  static bool GetBool(std::string_view key, bool defaultValue);
  // Writes 1 or 0.
  static void SetBool(std::string_view key, bool value);
  // The stored float, or `defaultValue` when absent.
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  // The stored text, or `defaultValue` when absent.
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  // True when the key holds a value of any kind.
  static bool HasKey(std::string_view key);
  // Removes every key of the store.
  static void DeleteAll();

  // A batch on the current store (see above); commits when it goes out of scope.
  class Batch {
   public:
    Batch();
    // Ends the batch now; false when the outermost commit failed (the store keeps the values
    // and retries them; the player is told).
    bool Commit() { return m_batch.Commit(); }

   private:
    ll::PrefsBatch m_batch;
  };
};

// A manager's stored field: the value in memory and its preference key, written together, so
// that the field and the store cannot drift apart and a setter is one line plus its own
// follow-ups (recomputing, the change message), in the order it had:
//
//   static constexpr ll::StoredKey GOLD{"Gold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
//   Persisted<int32_t> m_gold{GOLD};             // key and default from the declaration
//   void CurrencyMgr::SetGold(int32_t value) {
//     const int32_t old = m_gold.Set(value);     // the field, then the key
//     Send::SendMsg<SendType::GoldChange>({old, value, UIInfoType::Gold});
//   }
//
// Load() reads the key into the field (the default when absent) without writing it: the
// start-up values that are taken straight into the field. Stored() reads the key without
// touching the field: a start-up value that goes through the setter (and its message). Reads go through `Get()` or the
// conversion; there is no assignment, so nothing stores the field past the key. Inside a
// LocalSave::Batch the key joins the batch like any other write. T: int32_t, bool, float or
// std::string, stored with LocalSave's encodings.
template <typename T>
class Persisted {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>,
                "Persisted holds int32_t, bool, float or std::string");

 public:
  Persisted(std::string key, T defaultValue) : m_key(std::move(key)), m_value(defaultValue), m_default(defaultValue) {}
  // The declared key with its declared default (integer, bool and float keys).
  explicit Persisted(const ll::StoredKey& declared) requires(!std::is_same_v<T, std::string>)
      : Persisted(std::string(declared.key), DeclaredDefault(declared)) {}
  // The declared key with a default of the owner's (text keys).
  Persisted(const ll::StoredKey& declared, T defaultValue)
      : Persisted(std::string(declared.key), std::move(defaultValue)) {}

  const T& Get() const { return m_value; }
  operator const T&() const { return m_value; }  // NOLINT: reads like the plain field it replaces
  const std::string& Key() const { return m_key; }

  // Stores `value` in the field and writes the key; returns the value it replaced.
  T Set(T value) {
    T old = std::exchange(m_value, std::move(value));
    if constexpr (std::is_same_v<T, int32_t>) {
      LocalSave::SetInt(m_key, m_value);
    } else if constexpr (std::is_same_v<T, bool>) {
      LocalSave::SetBool(m_key, m_value);
    } else if constexpr (std::is_same_v<T, float>) {
      LocalSave::SetFloat(m_key, m_value);
    } else {
      LocalSave::SetString(m_key, m_value);
    }
    return old;
  }
  // Reads the key into the field, the default when absent; writes nothing.
  const T& Load() {
    m_value = Stored();
    return m_value;
  }
  // The stored value, the default when absent; the field stays as it is.
  T Stored() const {
    if constexpr (std::is_same_v<T, int32_t>) {
      return LocalSave::GetInt(m_key, m_default);
    } else if constexpr (std::is_same_v<T, bool>) {
      return LocalSave::GetBool(m_key, m_default);
    } else if constexpr (std::is_same_v<T, float>) {
      return LocalSave::GetFloat(m_key, m_default);
    } else {
      return LocalSave::GetString(m_key, m_default);
    }
  }

 private:
  static T DeclaredDefault(const ll::StoredKey& declared) {
    if constexpr (std::is_same_v<T, bool>) {
      return declared.defaultValue == 1;
    } else {
      return static_cast<T>(declared.defaultValue);
    }
  }

  std::string m_key;
  T m_value;
  T m_default;
};
