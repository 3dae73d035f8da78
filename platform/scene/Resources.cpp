#include "platform/scene/Resources.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace ll::res {
namespace {
// The default folder: LL_RESOURCES from the environment; else "resources" beside the running
// binary (an unpacked game); else the installed folder relative to the binary
// (LL_INSTALLED_RESOURCES, "../share/lassoland/resources"); else the source tree's folder the
// build was made from; else "resources" under the working directory.
std::string DefaultRoot() {
  if (const char* env = std::getenv("LL_RESOURCES"); env && *env) return std::string(env);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = exe.parent_path() / "resources";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
#ifdef LL_INSTALLED_RESOURCES
    const std::filesystem::path installed = (exe.parent_path() / LL_INSTALLED_RESOURCES).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
#endif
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

namespace {
// True when `file` (which exists) is inside the resources folder once links are followed; a
// link that leads out of it is refused with a line.
bool StaysInside(std::string_view path, const std::filesystem::path& file) {
  static std::string canonicalOf;  // the folder text `root` was computed for
  static std::filesystem::path root;
  std::error_code ec;
  if (canonicalOf != Root() || root.empty()) {
    root = std::filesystem::canonical(Root(), ec);
    if (ec) return false;
    canonicalOf = Root();
  }
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  auto r = root.begin(), f = real.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == real.end() || *r != *f) {
      LogError(Format("resource {0} resolves outside the resources folder (to {1}); not read", path, real.string()));
      return false;
    }
  }
  return true;
}
}  // namespace

std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<std::string_view> exts) {
  if (!IsSafePath(path)) return std::nullopt;
  std::filesystem::path base = std::filesystem::path(Root()) / std::string(path);
  std::error_code ec;
  for (std::string_view ext : exts) {
    std::filesystem::path p = base;
    p += std::string(ext);
    if (std::filesystem::is_regular_file(p, ec))
      return StaysInside(std::string(path) + std::string(ext), p) ? std::optional(p) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ReadBytes(std::string_view path, std::initializer_list<std::string_view> exts) {
  auto p = Resolve(path, exts);
  if (!p) return std::nullopt;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(*p, ec);
  if (ec) return std::nullopt;
  if (size > kMaxResourceBytes) {
    LogError(
        Format("{0}: {1} bytes, over the {2} a resource may have; not read", p->string(), size, kMaxResourceBytes));
    return std::nullopt;
  }
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out(static_cast<size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(size));
  out.resize(static_cast<size_t>(in.gcount()));  // a file that shrank meanwhile
  return out;
}

std::optional<std::string> ReadText(std::string_view path, std::initializer_list<std::string_view> exts) {
  return ReadBytes(path, exts);
}

}  // namespace ll::res
