// D2TableMgr: the parser of the tab-separated reference tables and the step that turns parsed
// rows into row objects (RefBase subclasses). Line 1 of a table is a free description, line 2
// the column names, data from line 3. Damaged input is reported with error lines and skipped;
// the parser never stops the game. Main thread only (row objects read shared static state).
//
// What a table can hold is bounded: a file above kMaxTableBytes is refused whole, a row with a
// cell above kMaxCellBytes or holding a NUL byte is refused, each with a line giving the file,
// line and column; a row with fewer cells than columns loads with the missing cells empty and
// a warning. Row classes warn about values that load but look wrong (RefBase::WarnSuspicious).
//
// Index: kMaxTableBytes, kMaxCellBytes, TableRow, TableRows (rows in file order, with their
//        file and lines), D2TableMgr::LoadTable / LoadTableByText, D2TableMgr::LoadByTable /
//        LoadGenericLineBySelf (templates, below).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

struct TextAsset;  // frame/LocalAssetMgr.h

// The largest table file read (the shipped tables are a few KiB).
inline constexpr size_t kMaxTableBytes = size_t{1} << 20;
// The largest cell read (a name, a number or an enumeration name).
inline constexpr size_t kMaxCellBytes = 1024;

// One parsed row: column name -> cell text (trimmed).
using TableRow = std::unordered_map<std::string, std::string>;

// Parsed rows keyed by the row's first cell, kept in file order, with the line of the file
// each came from.
class TableRows {
 public:
  // Adds a row under `key` read from line `fileLine`; false (and nothing stored) when the key
  // is already present.
  bool Add(std::string key, TableRow row, int fileLine = 0);
  // The file line of the i-th row (0 when not known).
  int LineAt(size_t i) const { return i < m_lines.size() ? m_lines[i] : 0; }
  // The row stored under `key`, or nullptr.
  const TableRow* Find(std::string_view key) const;
  size_t size() const { return m_rows.size(); }
  bool empty() const { return m_rows.empty(); }
  auto begin() const { return m_rows.begin(); }
  auto end() const { return m_rows.end(); }

  // The file the rows came from ("refdata/animal.txt"; the table name when parsed from text)
  // and its column names in order, for the lines that point into it.
  std::string file;
  std::vector<std::string> columns;

 private:
  std::vector<std::pair<std::string, TableRow>> m_rows;
  std::vector<int> m_lines;
  std::unordered_map<std::string, size_t> m_index;
};

// An insertion-ordered map from key to row object; a key stored again replaces the object's
// values but keeps its first position (the order of a table's rows as they were first read)
// and its address, so records that point at a row stay valid until clear().
template <typename K, typename T>
class RefCache {
 public:
  // Stores `obj` under `key`, replacing the values of an object stored under the same key.
  void Put(const K& key, std::unique_ptr<T> obj) {
    LL_ASSERT(obj);
    if (!obj) return;
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      *m_items[it->second].second = std::move(*obj);
      return;
    }
    m_index.emplace(key, m_items.size());
    m_items.emplace_back(key, std::move(obj));
  }
  // The object under `key`, or nullptr.
  const T* Find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : m_items[it->second].second.get();
  }
  bool Contains(const K& key) const { return m_index.count(key) != 0; }
  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void clear() {
    m_items.clear();
    m_index.clear();
  }
  // Rows in table order: pairs of (key, unique_ptr<T>).
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<std::pair<K, std::unique_ptr<T>>> m_items;
  std::unordered_map<K, size_t> m_index;
};

// Where the row being turned into an object came from, for the warnings of its row class.
struct RefRowSource {
  std::string file;
  int fileLine{0};
  const std::vector<std::string>* columns{nullptr};

  static RefRowSource& Current() {
    static RefRowSource current;
    return current;
  }
  static void Set(std::string f, int l, const std::vector<std::string>* c) { Current() = {std::move(f), l, c}; }
  // "refdata/animal.txt:5:3" for `column` of the current row (its number in the header,
  // from 1); the table name alone when the rows were parsed from bare text.
  static std::string Where(std::string_view column);
};

class D2TableMgr {
 public:
  // Parses a loaded text resource (nullptr: empty result) with the header on line `fieldLine`
  // and data from line `contentLine` (both 1-based). The table name in error lines is the
  // resource's short name ("animal" for "refdata/animal").
  static TableRows LoadTable(const TextAsset* tableText, int fieldLine, int contentLine);
  // The parser itself; every problem is an error line, never a failure of the caller.
  // `file` names the file in the lines that point into it (the table name when empty).
  static TableRows LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                   int contentLine, std::string_view file = {});

  // Turns parsed rows into objects of row class T stored in `_table`; logs a failing row with
  // its table name and row number and goes on. Logs the end line; always returns true.
  template <typename K, typename T>
  static bool LoadByTable(RefCache<K, T>& _table, const TableRows& tableInfo);
  // Builds one object of T from `_value` (row number `_line`) and stores it under its key;
  // false when the row failed (its failure text in `failure`).
  template <typename K, typename T>
  static bool LoadGenericLineBySelf(RefCache<K, T>& _table, const TableRow& _value, int _line, std::string& failure);

  // "RefAnimal" -> "animal": the class name without its first three letters, lower case.
  static std::string TableNameOf(std::string_view rowClassName);
};

// ---- templates ----

template <typename K, typename T>
bool D2TableMgr::LoadGenericLineBySelf(RefCache<K, T>& _table, const TableRow& _value, int _line,
                                       std::string& failure) {
  auto obj = std::make_unique<T>();
  const std::string keyName = obj->GetFirstKeyName();
  auto cell = _value.find(keyName);
  const std::string keyText = cell == _value.end() ? std::string() : cell->second;
  K key{};
  if constexpr (std::is_same_v<K, std::string>) {
    key = keyText;
  } else {
    static_assert(std::is_integral_v<K>, "row keys are integers or texts");
    key = static_cast<K>(ll::ParseInt(keyText).value_or(0));
  }
  const bool ok = obj->LoadByLine(_value, _line);
  if (!ok) failure = obj->LoadFailure();
  T::ClearData();
  if (!ok) return false;
  _table.Put(key, std::move(obj));
  return true;
}

template <typename K, typename T>
bool D2TableMgr::LoadByTable(RefCache<K, T>& _table, const TableRows& tableInfo) {
  const std::string tableName = TableNameOf(T::ClassName());
  int n = 3;  // the content line; rows dropped by the parser are not counted
  size_t index = 0;
  for (const auto& entry : tableInfo) {
    std::string failure;
    RefRowSource::Set(tableInfo.file, tableInfo.LineAt(index++), &tableInfo.columns);
    if (!LoadGenericLineBySelf(_table, entry.second, n, failure)) {
      ll::LogError(failure);
      ll::LogError(ll::Format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", tableName, n));
    }
    ++n;
  }
  RefRowSource::Set({}, 0, nullptr);
  ll::LogInfo(ll::Format("LoadTable:<{0}> end !!! cnt:{1}", tableName, static_cast<uint64_t>(_table.size())));
  return true;
}
