// LocalAssetMgr: turns a short name into a resource path, loads it synchronously and reports
// a failure with its fixed error line. Also the local file operations of the editor folder.
// Main thread only.
#pragma once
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

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr const char* basic_ui = "UI/";
  static constexpr const char* basic_refdata = "refdata/";
  static constexpr const char* basic_music = "Sound/";

  LocalAssetMgr();
  void Init();

  // "refdata/" + name; `callback` is always called, with nothing on failure.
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
  // Warns "Load_Scene : " + name, then loads the scene synchronously.
  void Load_Scene(const std::string& name);

  // Local file operations under EditorFilePath.
  void CreateOrOpenFile(const std::string& name, const std::string& info);
  void LoadFile(const std::string& filePath, const std::string& name, const std::function<void(const std::string&)>& callback);
  std::vector<std::string> GetAllDP(const std::string& path, bool allDirectories);
  std::vector<std::string> GetAllPng(const std::string& path, bool allDirectories);

  std::string EditorFilePath;
};
