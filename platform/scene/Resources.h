// Resource loading by path from the resources folder. Paths are relative ("Prefab/Player"),
// use "/" and never leave the folder: "..", absolute paths, backslashes and NUL are refused
// like a missing resource, and a file that links out of the folder, or is larger than
// kMaxResourceBytes, is refused with an error line. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ll::res {

// The largest file a resource may be (the largest shipped one is about 0.3 MB).
inline constexpr uintmax_t kMaxResourceBytes = 16u << 20;

// The resources folder: LL_RESOURCES from the environment, else the one set here or built in.
void SetRoot(std::string path);
const std::string& Root();

bool IsSafePath(std::string_view path);
// The file for `path` with the first extension that exists ("" means the path as it is).
std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<std::string_view> exts);
// Whole text of the resource; nothing when missing or refused.
std::optional<std::string> ReadText(std::string_view path, std::initializer_list<std::string_view> exts);
std::optional<std::string> ReadBytes(std::string_view path, std::initializer_list<std::string_view> exts);

}  // namespace ll::res
