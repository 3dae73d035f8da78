#include "platform/scene/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ll::res {
namespace {
// The default folder: LL_RESOURCES from the environment; else "resources" beside the running
// binary (an installed game); else the source tree's folder the build was made from; else
// "resources" under the working directory.
std::string DefaultRoot() {
  if (const char* env = std::getenv("LL_RESOURCES"); env && *env) return std::string(env);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = exe.parent_path() / "resources";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
#ifdef LL_RESOURCES_DIR
  if (std::filesystem::is_directory(LL_RESOURCES_DIR, ec)) return std::string(LL_RESOURCES_DIR);
#endif
  return std::string("resources");
}

std::string& RootRef() {
  static std::string root = DefaultRoot();
  return root;
}
}  // namespace

void SetRoot(std::string path) { RootRef() = std::move(path); }
const std::string& Root() { return RootRef(); }

bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part == ".") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<std::string_view> exts) {
  if (!IsSafePath(path)) return std::nullopt;
  std::filesystem::path base = std::filesystem::path(Root()) / std::string(path);
  std::error_code ec;
  for (std::string_view ext : exts) {
    std::filesystem::path p = base;
    p += std::string(ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> ReadBytes(std::string_view path, std::initializer_list<std::string_view> exts) {
  auto p = Resolve(path, exts);
  if (!p) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> ReadText(std::string_view path, std::initializer_list<std::string_view> exts) {
  return ReadBytes(path, exts);
}

}  // namespace ll::res
