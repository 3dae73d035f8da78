// RefBase: the base of every reference-table row class. A row object reads its columns from
// the shared static `lineValue` (the row being read) with typed getters; a cell that cannot be
// read is reported with an error line and read as 0, false, empty text or the enumeration's
// zero value. Only an absent enumeration column fails the row as a whole. Main thread only.
//
// Index: RefBase (getters, LoadByLine, ClearData), RefCacheReset (test reset of row maps).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/D2TableMgr.h"
#include "frame/EnumNames.h"
#include "frame/Singleton.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

// The value a table cell names: an enumeration name in any case, or a decimal number, which is
// the value as written whether or not a name has that number (a shop row priced in currency 7
// stays priced in 7, which no balance pays). Nothing for an unknown name or a number that does
// not fit the enumeration.
template <NamedEnum E>
std::optional<E> ParseEnumCell(std::string_view cell) {
  return EnumTryParse<E>(cell, true);
}

class RefBase {
 public:
  RefBase() = default;
  virtual ~RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase(RefBase&&) = default;
  RefBase& operator=(const RefBase&) = default;
  RefBase& operator=(RefBase&&) = default;

  // Name of the key column; the base has none of its own and answers "refbase".
  virtual std::string GetFirstKeyName() const { return "refbase"; }
  // Stores `_value` as the row being read and `_line` as this row's number; subclasses then
  // read their fields. False when the row failed as a whole (see LoadFailure()).
  virtual bool LoadByLine(const TableRow& _value, int _line);
  // Empties the shared row being read.
  static void ClearData() { lineValue.clear(); }
  // Why the last LoadByLine failed (empty when it did not).
  const std::string& LoadFailure() const { return m_loadFailure; }

  int32_t line{0};

 protected:
  // The row class name used in error lines ("RefAnimal").
  virtual const char* RowClassName() const { return "RefBase"; }

  int32_t GetInt(std::string_view key);
  float GetFloat(std::string_view key);
  bool GetBool(std::string_view key);
  std::string GetString(std::string_view key);
  // The enumeration value named by the cell (any case; a decimal number is that value, named
  // or not). Unknown name: the enumeration error line and the zero value. Absent column:
  // the getter error line and the row fails.
  template <NamedEnum E>
  E GetEnum(std::string_view key);
  // A warning at the cell of `column` ("refdata/animal.txt:5:3: RefAnimal Rank 0 is below 1;
  // loaded as written") when `suspicious`: a value that loads but that no sound table holds.
  void WarnSuspicious(bool suspicious, std::string_view column, int64_t value, std::string_view why) const;

  static inline TableRow lineValue;

 private:
  // The cell of `key`, or nullptr (after the getter error line) when the column is absent.
  const std::string* Cell(std::string_view key);
  void LogCellError(std::string_view key, std::string_view text) const;
  void LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) const;

  std::string m_loadFailure;
};

// Registers (once per row class) a test reset that empties the class's static row map.
void RegisterRefCacheReset(const std::function<void()>& clear);

template <NamedEnum E>
E RefBase::GetEnum(std::string_view key) {
  const std::string* cell = Cell(key);
  if (!cell) {
    m_loadFailure = ll::Format("{0}: column {1} is missing, the enumeration {2} cannot be read", RowClassName(), key,
                               EnumTypeName<E>());
    return E{};
  }
  if (cell->empty()) return E{};
  if (auto v = ParseEnumCell<E>(*cell)) return *v;
  LogEnumError(key, EnumTypeName<E>(), *cell);
  return E{};
}
