// A resources folder for window tests: a copy of the real UI prefabs and sprites, plus window
// templates written by the test. The fixture points the resource root at it and back.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/Registration.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiLayout.h"

namespace ll::test {

class WindowResources {
 public:
  explicit WindowResources(const std::string& name) {
    namespace fs = std::filesystem;
    // One folder per process: ctest runs the tests of a binary in parallel processes.
    m_root = fs::path(LL_BINARY_DIR) / "test_resources" / (name + "." + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "UI");
    fs::copy(fs::path(LL_TEST_RESOURCES) / "UI", m_root / "UI", fs::copy_options::recursive);
    fs::copy(fs::path(LL_TEST_RESOURCES) / "Atlas", m_root / "Atlas", fs::copy_options::recursive);
    res::SetRoot(m_root.string());
    ClearTemplateCache();
    ClearSpriteCache();
  }
  ~WindowResources() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
    res::SetRoot(LL_TEST_RESOURCES);
    ClearTemplateCache();
    ClearSpriteCache();
  }
  // Writes resources/<path>.json.
  void Write(const std::string& path, const std::string& json) {
    std::filesystem::path p = m_root / (path + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << json;
  }
  void Remove(const std::string& path) { std::filesystem::remove(m_root / (path + ".json")); }

 private:
  std::filesystem::path m_root;
};

// Runs frames of `dt` seconds until `seconds` have passed (real time; the game time follows
// the clock's time scale).
inline void RunFor(float seconds, float dt = 1.f / 60.f) {
  int n = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < n; ++i) RunFrame(dt);
}

// A click at the centre of a UI object, through the event system.
inline bool ClickObject(GameObject* go) {
  glm::vec2 p;
  if (!go || !ui::ScreenCenterOf(*go, p)) return false;
  ui::EventSystem::Main().Process(PointerState{true, true, false, p});
  ui::EventSystem::Main().Process(PointerState{false, false, true, p});
  return true;
}

}  // namespace ll::test
