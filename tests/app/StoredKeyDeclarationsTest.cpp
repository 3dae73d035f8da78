// Every stored value declared in the code (a "static constexpr ll::StoredKey NAME{"key", ...}")
// is in the catalogue that --set and the start-up check read: a declaration whose owner
// forgot its LL_STORED_KEYS line fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>

#include "platform/prefs/StoredKey.h"
#include "tests/SourceFiles.h"

namespace {

TEST(StoredKeyDeclarations, EveryDeclaredKeyIsInTheCatalogue) {
  std::set<std::string> catalogue;
  for (const ll::StoredKey* k : ll::StoredKeys::All()) catalogue.emplace(k->key);
  const std::regex declaration(R"re(constexpr\s+(?:ll::)?StoredKey\s+(\w+)\s*\{\s*"([^"]+)")re");
  int declared = 0;
  const std::initializer_list<const char*> folders{"app",      "ads",       "bot",     "economy", "frame",
                                                   "platform", "sdkbundle", "windows", "world"};
  ll::test::ForEachSourceFile(folders, [&](const std::filesystem::path& path, const std::string& s) {
    for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) {
      ++declared;
      EXPECT_TRUE(catalogue.count((*it)[2].str()))
          << (*it)[1].str() << " (\"" << (*it)[2].str() << "\", " << path.filename().string()
          << ") is declared but not in an LL_STORED_KEYS line";
    }
  });
  EXPECT_GT(declared, 0);
}

}  // namespace
