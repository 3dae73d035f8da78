// Fuzzes the reference-table reader: any text parsed as a table and loaded into one of the four
// row classes (integer keys, every getter kind, enumeration cells), then looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/D2TableMgr.h"
#include "frame/RefAnimal.h"
#include "frame/RefShop.h"
#include "frame/RefSign.h"
#include "frame/RefTask.h"
#include "platform/core/Log.h"

namespace {
template <typename T>
void Load(const TableRows& rows) {
  RefCache<int32_t, T> cache;
  D2TableMgr::LoadByTable(cache, rows);
  for (const auto& [key, row] : cache) {
    if (cache.Find(key) != row.get()) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ll::SetLogStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the row class and the header and content lines (the game uses 2, 3).
  const uint8_t pick = size > 0 ? data[0] : 0;
  const int fieldLine = 1 + pick % 3;
  const TableRows rows = D2TableMgr::LoadTableByText("fuzz", text, fieldLine, fieldLine + 1);
  switch ((pick / 3) % 4) {
    case 0:
      Load<RefAnimal>(rows);
      break;
    case 1:
      Load<RefShop>(rows);
      break;
    case 2:
      Load<RefSign>(rows);
      break;
    default:
      Load<RefTask>(rows);
      break;
  }
  RefBase::ClearData();
  return 0;
}
