/*
 * Reads the cells of one table row for the row classes and reports what it cannot read. LoadByLine
 * puts the row in the static lineValue and the getters look it up there through Cell, so a
 * subclass calls it before its first getter and reads all its fields before another row is loaded.
 */
#include "frame/RefBase.h"

#include <cmath>

#include "platform/scene/Scene.h"

bool RefBase::LoadByLine(const TableRow& _value, int _line) {
  lineValue = _value;
  line = _line;
  // Without this, a row object loaded again would keep an earlier failure.
  m_loadFailure.clear();
  return true;
}

const std::string* RefBase::Cell(std::string_view key) {
  auto it = lineValue.find(std::string(key));
  if (it == lineValue.end()) {
    LogCellError(key, "");
    return nullptr;
  }
  return &it->second;
}

void RefBase::LogCellError(std::string_view key, std::string_view text) const {
  ll::LogError(ll::Format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", RowClassName(), line, key, text));
}

void RefBase::LogEnumError(std::string_view key, std::string_view enumName, std::string_view text) const {
  ll::LogError(ll::Format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, enumName, text));
}

int32_t RefBase::GetInt(std::string_view key) {
  const std::string* cell = Cell(key);
  // An absent column has been logged by Cell; an empty cell gives 0 without a log line.
  if (!cell || cell->empty()) return 0;
  return ll::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) {
  const std::string* cell = Cell(key);
  if (!cell || cell->empty()) return 0.f;
  const float v = ll::ParseFloat(*cell).value_or(0.f);
  return std::isfinite(v) ? v : 0.f;  // "nan" and "inf" are bad numbers like any other
}

bool RefBase::GetBool(std::string_view key) {
  const std::string* cell = Cell(key);
  if (!cell || cell->empty()) return false;
  if (auto v = ll::ParseBool(*cell)) return *v;
  LogCellError(key, *cell);
  return false;
}

std::string RefBase::GetString(std::string_view key) {
  const std::string* cell = Cell(key);
  return cell ? *cell : std::string();
}

// Only logs: m_loadFailure stays as it is, so a suspicious value does not fail the row.
void RefBase::WarnSuspicious(bool suspicious, std::string_view column, int64_t value, std::string_view why) const {
  if (!suspicious) return;
  ll::LogWarning(ll::Format("{0}: {1} {2} {3} {4}; loaded as written", RefRowSource::Where(column), RowClassName(),
                            column, value, why));
}

void RegisterRefCacheReset(const std::function<void()>& clear) { ll::RegisterReset(clear); }
