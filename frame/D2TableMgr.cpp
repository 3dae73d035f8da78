#include "frame/D2TableMgr.h"

#include "frame/LocalAssetMgr.h"

bool TableRows::Add(std::string key, TableRow row, int fileLine) {
  if (m_index.count(key) != 0) return false;
  m_index.emplace(key, m_rows.size());
  m_rows.emplace_back(std::move(key), std::move(row));
  m_lines.push_back(fileLine);
  return true;
}

std::string RefRowSource::Where(std::string_view column) {
  const RefRowSource& s = Current();
  std::string at = s.file.empty() ? std::string("table") : s.file;
  at += ":" + ll::ToText(s.fileLine);
  if (s.columns) {
    for (size_t i = 0; i < s.columns->size(); ++i) {
      if ((*s.columns)[i] != column) continue;
      at += ":" + ll::ToText(static_cast<int64_t>(i) + 1);
      break;
    }
  }
  return at;
}

// The pointer leads into the vector, so a later Add may invalidate it.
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
  // The file the lines point into: the resource path with the extension it was found by.
  std::string file = tableText->name;
  if (file.rfind('.') == std::string::npos || file.rfind('.') < file.rfind('/') + 1) file += ".txt";
  return LoadTableByText(name, tableText->text, fieldLine, contentLine, file);
}

namespace {

// The pieces of `text` between line feeds, empty pieces dropped; carriage returns stay.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view piece : ll::Split(text, '\n'))
    if (!piece.empty()) lines.push_back(piece);
  return lines;
}

// Why a cell cannot be read: it holds a NUL byte or is longer than kMaxCellBytes; empty when
// it can.
std::string RefusedCell(std::string_view cell) {
  if (cell.find('\0') != std::string_view::npos) return "holds a NUL byte";
  if (cell.size() > kMaxCellBytes) {
    return ll::Format("is {0} bytes long, more than {1}", static_cast<uint64_t>(cell.size()),
                      static_cast<uint64_t>(kMaxCellBytes));
  }
  return {};
}

// "file:line:column: the cell ... " for the first cell of `cells` that cannot be read; empty
// when every cell can.
std::string RefusedRow(std::string_view file, int lineNo, const std::vector<std::string_view>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (std::string why = RefusedCell(cells[i]); !why.empty())
      return ll::Format("{0}:{1}:{2}: the cell {3}", file, lineNo, static_cast<uint64_t>(i) + 1, why);
  }
  return {};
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
                                      int contentLine, std::string_view file) {
  TableRows result;
  result.file = file.empty() ? std::string(tableName) : std::string(file);
  if (tableText.size() > kMaxTableBytes) {
    ll::LogError(ll::Format("{0}: the table is {1} bytes, more than {2}; not loaded", result.file,
                            static_cast<uint64_t>(tableText.size()), static_cast<uint64_t>(kMaxTableBytes)));
    return result;
  }
  std::vector<std::string>& fields = result.columns;
  bool haveHeader = false;
  const std::vector<std::string_view> lines = SplitLines(tableText);
  for (size_t idx = 0; idx < lines.size(); ++idx) {
    const int lineNo = static_cast<int>(idx) + 1;
    const std::string_view line = lines[idx];
    if (ll::Trim(line).empty()) continue;
    if (lineNo == fieldLine) {
      const std::vector<std::string_view> names = ll::Split(line, '\t');
      if (std::string why = RefusedRow(result.file, lineNo, names); !why.empty()) {
        ll::LogError(why + "; the header is refused, the table not loaded");
        return result;
      }
      fields.clear();
      for (std::string_view piece : names) fields.emplace_back(ll::Trim(piece));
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
    if (std::string why = RefusedRow(result.file, lineNo, cells); !why.empty()) {
      ll::LogError(why + "; the row is refused");
      continue;
    }
    if (cells.size() < fields.size()) {
      ll::LogWarning(ll::Format("{0}:{1}: {2} cells for {3} columns; the missing cells read empty", result.file, lineNo,
                                static_cast<uint64_t>(cells.size()), static_cast<uint64_t>(fields.size())));
    }
    std::string key(cells.front());
    if (result.Find(key)) {
      ll::LogError(
          ll::Format("ParseTable add row failed: An item with the same key has already been added. "
                     "name:{0}, key:{1}, line:{2}",
                     tableName, key, lineNo));
      continue;
    }
    result.Add(std::move(key), BuildRow(fields, cells), lineNo);
  }
  return result;
}
