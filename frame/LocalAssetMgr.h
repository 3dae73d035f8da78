// LocalAssetMgr: turns a short name into a resource path, loads it synchronously and reports
// a failure with its fixed error line. Also the local file operations of the editor folder.
// Main thread only.
//
// Index: TextAsset, Texture2D, LocalAssetMgr (loaders, local file operations).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/scene/Template.h"

namespace ll {
struct Sprite;     // platform/ui/Sprite.h
struct AudioClip;  // platform/audio/Audio.h
}  // namespace ll

// A loaded text resource: its path and content.
struct TextAsset {
  std::string name;  // resource path, e.g. "refdata/animal"
  std::string text;
};

// A picture in memory: width * height pixels of 4 bytes (red, green, blue, alpha), top row first.
struct Texture2D {
  int width{0};
  int height{0};
  std::vector<uint8_t> rgba;
};

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "UI/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  // EditorFilePath = the streaming-assets folder (resources/StreamingAssets) + "/Editor".
  LocalAssetMgr();
  // Keeps EditorFilePath as it is: "/" is this platform's separator (not called at start-up).
  void Init();

  // "refdata/" + name (+ ".txt"); `callback` is always called, with nothing on failure.
  void Load_RefData(const std::string& name, const std::function<void(const TextAsset*)>& callback);
  // "UI/Win_" + name.
  std::shared_ptr<const ll::Template> Load_UI(const std::string& name);
  // "Prefab/" + name.
  std::shared_ptr<const ll::Template> Load_Template(const std::string& name);
  // "UI/Prefab/" + name.
  std::shared_ptr<const ll::Template> Load_UITemplate(const std::string& name);
  // "Atlas/{pack}/{name}".
  std::shared_ptr<const ll::Sprite> Load_UISprite(const std::string& pack, const std::string& name);
  // "Sound/" + name.
  std::shared_ptr<const ll::AudioClip> Load_Music(const std::string& name);
  // "Atlas/Avatar/" + name.
  std::shared_ptr<const ll::Template> Load_Avatar(const std::string& name);
  // "Atlas/Anim/" + name.
  std::shared_ptr<const ll::Template> Load_Anim(const std::string& name);
  // Warns "Load_Scene : " + name, then loads the scene synchronously (ll::SceneLoader::Load).
  void Load_Scene(const std::string& name);

  // Local file operations. `name` must be a plain file name: "..", "/" and "\\" in it are
  // refused with an error line, so that nothing is read or written outside the folder.
  // Writes `info` to EditorFilePath + "//" + name + ".dp" (folder created, file replaced).
  void CreateOrOpenFile(const std::string& name, const std::string& info);
  // Hands the text of filePath + "//" + name + ".dp" to `callback`; an empty file logs
  // "line is null", a read failure an error line; `callback` is not called then.
  void LoadFile(const std::string& filePath, const std::string& name,
                const std::function<void(const std::string&)>& callback);
  // Writes `texture` as PNG to EditorFilePath + "//" + name + ".png" (folder created).
  void CreatPng(const std::string& name, const Texture2D& texture);
  // Decodes the picture file filePath + "//" + name (PNG or JPEG) and hands it to `callback`.
  void LoadPng(const std::string& filePath, const std::string& name,
               const std::function<void(const Texture2D&)>& callback);
  // The "*.dp" files of `path` (created when missing), with subfolders when `allDirectories`; sorted.
  std::vector<std::string> GetAllDP(const std::string& path, bool allDirectories);
  // The "*.png" files of `path`, then the "*.jpg" files (each group sorted).
  std::vector<std::string> GetAllPng(const std::string& path, bool allDirectories);

  std::string EditorFilePath;
};
