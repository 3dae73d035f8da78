// Index: loaders by short name; local file operations of the editor folder.
#include "frame/LocalAssetMgr.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frame/LocalAssetImage.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Sprite.h"

namespace fs = std::filesystem;

namespace {

// Shared by the template loaders below. A failed load logs `failure` followed by the path and
// returns the null pointer, so a caller gets null with the error line already written.
std::shared_ptr<const ll::Template> LoadTemplateOrLog(const std::string& path, const char* failure) {
  auto t = ll::LoadTemplate(path);
  if (!t) ll::LogError(failure + path);
  return t;
}

// A file name that stays inside its folder: not empty, no separators, no "..", no NUL.
bool IsPlainFileName(const std::string& name, const char* operation) {
  // Names are joined to a folder path, so a separator or ".." could lead out of it, and a NUL
  // would cut the path short in a system call. The test for ".." looks anywhere in the name: "a.b"
  // passes, "a..b" is refused.
  const bool ok = !name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos &&
                  name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
  if (!ok) ll::LogError(std::string(operation) + ": refused file name \"" + name + "\"");
  return ok;
}

// Missing parent folders are created too, and a folder that already exists is no error, so this
// can run before every write or listing.
bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    ll::LogError("cannot create the folder " + folder + ": " + ec.message());
    return false;
  }
  return true;
}

// Writes `bytes` to `file` through a temporary file, so a failed write leaves the old file whole.
bool WriteWhole(const std::string& file, const std::string& bytes) {
  // The temporary file sits beside the target, which keeps the rename within one file system.
  const std::string tmp = file + ".tmp";
  {
    // The enclosing block closes the stream before the rename below. Binary mode keeps the bytes
    // unchanged, which PNG data needs.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      ll::LogError("cannot write " + file + ": " + std::error_code(errno, std::generic_category()).message());
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Forces buffered bytes out now, so that a full disk shows in the check below; an error during
    // the destructor's close would go unnoticed.
    out.flush();
    if (!out) {
      ll::LogError("cannot write " + file + ": " + std::error_code(errno, std::generic_category()).message());
      // A code of its own for the clean-up: the write error is already logged, and a failed
      // removal is not reported.
      std::error_code ignored;
      fs::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) {
    ll::LogError("cannot write " + file + ": " + ec.message());
    // The rename's message has been logged, so ec can be overwritten here.
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// Returns the file's bytes unchanged, or nothing after an error line. An empty file gives an empty
// text, which callers can tell from a failure.
std::optional<std::string> ReadWhole(const std::string& file) {
  std::error_code ec;
  // Rejects folders before opening, as some platforms let a folder open as a stream and fail only
  // when it is read. A folder leaves ec clear, hence the fallback text.
  if (!fs::is_regular_file(file, ec)) {
    ll::LogError("cannot read " + file + ": " + (ec ? ec.message() : std::string("no such file")));
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ll::LogError("cannot read " + file + ": " + std::error_code(errno, std::generic_category()).message());
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();  // an empty file inserts nothing: the text stays empty
  return ss.str();
}

// `ext` must include the dot, as extension() does. "A.PNG" matches ".png"; a file named just ".dp"
// has no extension and does not match.
bool HasExtension(const fs::path& p, std::string_view ext) { return ll::EqualsIgnoreCase(p.extension().string(), ext); }

// Files of `folder` (created when missing) whose extension is `ext`, sorted.
std::vector<std::string> ListFiles(const std::string& folder, bool allDirectories, std::string_view ext) {
  std::vector<std::string> out;
  if (!EnsureFolder(folder)) return out;  // EnsureFolder logged why
  std::error_code ec;
  auto take = [&](const fs::directory_entry& e) {
    // A separate code per entry: one that cannot be examined is skipped, while setting ec would
    // end the whole listing.
    std::error_code fec;
    if (e.is_regular_file(fec) && HasExtension(e.path(), ext)) out.push_back(e.path().string());
  };
  if (allDirectories) {
    // increment(ec) is used in place of ++ so that an error ends the loop instead of throwing.
    // Subfolders without read permission are passed over.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      take(*it);
  } else {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  // The files found before the error are still sorted and returned.
  if (ec) ll::LogError("cannot list " + folder + ": " + ec.message());
  // Directory iteration has no defined order. Sorting compares whole paths by character code, so
  // "B.dp" comes before "a.dp" in the same folder.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The resource root is read once, when the object is built.
LocalAssetMgr::LocalAssetMgr() : EditorFilePath(ll::res::Root() + "/StreamingAssets/Editor") {}

void LocalAssetMgr::Init() {
  // The path keeps "/": backslashes are no separator here and would break every file path.
}

// ---- loaders ----

void LocalAssetMgr::Load_RefData(const std::string& name, const std::function<void(const TextAsset*)>& callback) {
  const std::string path = basic_refdata + name;
  // The extension is passed separately, so the error line and the asset's name show the path
  // without ".txt".
  auto text = ll::res::ReadText(path, {".txt"});
  if (!text) {
    ll::LogError("Failed Load_RefData from " + path);
    if (callback) callback(nullptr);
    return;
  }
  // The asset is a local: the pointer handed to the callback is valid only during that call, so a
  // receiver must copy what it keeps.
  TextAsset asset{path, std::move(*text)};
  if (callback) callback(&asset);
}

std::shared_ptr<const ll::Template> LocalAssetMgr::Load_UI(const std::string& name) {
  return LoadTemplateOrLog(std::string(basic_ui) + "Win_" + name, "Failed UIPrb_Local from ");
}

std::shared_ptr<const ll::Template> LocalAssetMgr::Load_Template(const std::string& name) {
  return LoadTemplateOrLog("Prefab/" + name, "Failed Load_UIPrefab from ");
}

std::shared_ptr<const ll::Template> LocalAssetMgr::Load_UITemplate(const std::string& name) {
  return LoadTemplateOrLog(std::string(basic_ui) + "Prefab/" + name, "Failed Load_UIPrefab from ");
}

std::shared_ptr<const ll::Sprite> LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
  const std::string path = ll::Format("Atlas/{0}/{1}", pack, name);
  auto sprite = ll::LoadSprite(path);
  if (!sprite) ll::LogError("Load_UISprite: sprite = " + path + ", failed!");
  return sprite;
}

std::shared_ptr<const ll::AudioClip> LocalAssetMgr::Load_Music(const std::string& name) {
  const std::string path = basic_music + name;
  auto clip = ll::LoadAudioClip(path);
  if (!clip) ll::LogError("Failed Load_Music from " + path);
  return clip;
}

std::shared_ptr<const ll::Template> LocalAssetMgr::Load_Avatar(const std::string& name) {
  // Load_Template and Load_UITemplate log the same failure text; only the path after it shows
  // which loader failed.
  return LoadTemplateOrLog("Atlas/Avatar/" + name, "Failed Load_UIPrefab from ");
}

std::shared_ptr<const ll::Template> LocalAssetMgr::Load_Anim(const std::string& name) {
  return LoadTemplateOrLog("Atlas/Anim/" + name, "Failed Load_Anim from ");
}

void LocalAssetMgr::Load_Scene(const std::string& name) {
  ll::LogWarning("Load_Scene : " + name);
  ll::SceneLoader::Load(name);
}

// ---- local file operations ----

void LocalAssetMgr::CreateOrOpenFile(const std::string& name, const std::string& info) {
  // The name is checked first, so a refused name does not create the folder either.
  if (!IsPlainFileName(name, "CreateOrOpenFile") || !EnsureFolder(EditorFilePath)) return;
  WriteWhole(EditorFilePath + "//" + name + ".dp", info);
}

void LocalAssetMgr::LoadFile(const std::string& filePath, const std::string& name,
                             const std::function<void(const std::string&)>& callback) {
  if (!IsPlainFileName(name, "LoadFile")) return;
  auto text = ReadWhole(filePath + "//" + name + ".dp");
  if (!text) return;  // ReadWhole logged why
  if (text->empty()) {
    ll::LogInfo("line is null");
    return;
  }
  if (callback) callback(*text);
}

void LocalAssetMgr::CreatPng(const std::string& name, const Texture2D& texture) {
  if (!IsPlainFileName(name, "CreatPng") || !EnsureFolder(EditorFilePath)) return;
  const std::string file = EditorFilePath + "//" + name + ".png";
  // Encoding comes before any writing, so a picture that cannot be encoded leaves an existing file
  // untouched.
  auto png = EncodePng(texture);
  if (!png) {
    ll::LogError(ll::Format("cannot write {0}: a {1}x{2} picture with {3} bytes is not RGBA", file, texture.width,
                            texture.height, static_cast<uint64_t>(texture.rgba.size())));
    return;
  }
  WriteWhole(file, *png);
}

void LocalAssetMgr::LoadPng(const std::string& filePath, const std::string& name,
                            const std::function<void(const Texture2D&)>& callback) {
  if (!IsPlainFileName(name, "LoadPng")) return;
  // No extension is added here, unlike in LoadFile: the name brings its own, as in "photo.jpg".
  const std::string file = filePath + "//" + name;
  auto bytes = ReadWhole(file);
  if (!bytes) return;  // ReadWhole logged why
  // Only the bytes are passed on, so the content decides the format, not the file's extension.
  auto texture = DecodeImage(*bytes);
  if (!texture) {
    ll::LogError("cannot read " + file + ": not a PNG or JPEG picture");
    return;
  }
  if (callback) callback(*texture);
}

// The results are paths that start with `path`, not bare names; LoadFile would refuse them as
// `name` because of their separators.
std::vector<std::string> LocalAssetMgr::GetAllDP(const std::string& path, bool allDirectories) {
  return ListFiles(path, allDirectories, ".dp");
}

std::vector<std::string> LocalAssetMgr::GetAllPng(const std::string& path, bool allDirectories) {
  // Two separate passes keep the groups apart: "b.png" comes before "a.jpg". A ".jpeg" file
  // matches neither pass.
  std::vector<std::string> out = ListFiles(path, allDirectories, ".png");
  std::vector<std::string> jpg = ListFiles(path, allDirectories, ".jpg");
  out.insert(out.end(), jpg.begin(), jpg.end());
  return out;
}
