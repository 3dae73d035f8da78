// Reading the tree's own C++ sources, for tests that check what the code writes as literals.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace ll::test {

// Calls `visit(path, text)` for every .h and .cpp file below each of `folders` (relative to
// the source tree, LL_SOURCE_DIR).
template <class Visit>
void ForEachSourceFile(std::initializer_list<const char*> folders, Visit visit) {
  for (const char* folder : folders) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(LL_SOURCE_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      visit(e.path(), text.str());
    }
  }
}

}  // namespace ll::test
