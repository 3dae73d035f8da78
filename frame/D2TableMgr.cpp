#include "frame/D2TableMgr.h"

#include "frame/LocalAssetMgr.h"

bool TableRows::Add(std::string key, TableRow row) {
  if (m_index.count(key) != 0) return false;
  m_index.emplace(key, m_rows.size());
  m_rows.emplace_back(std::move(key), std::move(row));
  return true;
}

const TableRow* TableRows::Find(std::string_view key) const {
  auto it = m_index.find(std::string(key));
  return it == m_index.end() ? nullptr : &m_rows[it->second].second;
}

std::string D2TableMgr::TableNameOf(std::string_view rowClassName) {
  return ll::ToLower(rowClassName.size() > 3 ? rowClassName.substr(3) : std::string_view());
}

TableRows D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
  if (!tableText) return TableRows{};  // a missing table: its loader logged it
  std::string_view name = tableText->name;
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return LoadTableByText(name, tableText->text, fieldLine, contentLine);
}

namespace {

// The pieces of `text` between line feeds, empty pieces dropped; carriage returns stay.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view piece : ll::Split(text, '\n'))
    if (!piece.empty()) lines.push_back(piece);
  return lines;
}

// Builds one row map from the cells of a data line: missing cells read as empty text,
// cells beyond the last column are ignored, a repeated column name keeps the later value.
TableRow BuildRow(const std::vector<std::string>& fields, const std::vector<std::string_view>& cells) {
  TableRow row;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string value = i < cells.size() ? std::string(ll::Trim(cells[i])) : std::string();
    row.insert_or_assign(fields[i], std::move(value));
  }
  return row;
}

}  // namespace

TableRows D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
  TableRows result;
  std::vector<std::string> fields;
  bool haveHeader = false;
  const std::vector<std::string_view> lines = SplitLines(tableText);
  for (size_t idx = 0; idx < lines.size(); ++idx) {
    const int lineNo = static_cast<int>(idx) + 1;
    const std::string_view line = lines[idx];
    if (ll::Trim(line).empty()) continue;
    if (lineNo == fieldLine) {
      fields.clear();
      for (std::string_view piece : ll::Split(line, '\t')) fields.emplace_back(ll::Trim(piece));
      if (fields.empty()) {
        ll::LogError(ll::Format("ParseTable fieldCnt <= 0, name:{0}", tableName));
        return result;
      }
      haveHeader = true;
      continue;
    }
    if (lineNo < contentLine) continue;  // the description line(s)
    if (!haveHeader) {
      ll::LogError(ll::Format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
      return result;
    }
    const std::vector<std::string_view> cells = ll::Split(line, '\t');
    if (cells.size() <= 1 && cells.size() < fields.size()) {
      ll::LogError(ll::Format("这是一个空行,表:{0} , 行:{1}", tableName, lineNo));
      continue;
    }
    std::string key(cells.front());
    if (result.Find(key)) {
      ll::LogError(
          ll::Format("ParseTable add row failed: An item with the same key has already been added. "
                     "name:{0}, key:{1}, line:{2}",
                     tableName, key, lineNo));
      continue;
    }
    result.Add(std::move(key), BuildRow(fields, cells));
  }
  return result;
}
