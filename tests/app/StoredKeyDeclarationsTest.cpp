// Every stored value declared in the code (a "static constexpr ll::StoredKey NAME{"key", ...}")
// is in the catalogue that --set and the start-up check read: a declaration whose owner
// forgot its LL_STORED_KEYS line fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/prefs/StoredKey.h"

namespace {

TEST(StoredKeyDeclarations, EveryDeclaredKeyIsInTheCatalogue) {
  std::set<std::string> catalogue;
  for (const ll::StoredKey* k : ll::StoredKeys::All()) catalogue.emplace(k->key);
  const std::regex declaration(R"re(constexpr\s+(?:ll::)?StoredKey\s+(\w+)\s*\{\s*"([^"]+)")re");
  int declared = 0;
  for (const char* folder : {"app", "ads", "bot", "economy", "frame", "platform", "sdkbundle", "windows", "world"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(LL_SOURCE_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) {
        ++declared;
        EXPECT_TRUE(catalogue.count((*it)[2].str()))
            << (*it)[1].str() << " (\"" << (*it)[2].str() << "\", " << e.path().filename().string()
            << ") is declared but not in an LL_STORED_KEYS line";
      }
    }
  }
  EXPECT_GT(declared, 0);
}

}  // namespace
