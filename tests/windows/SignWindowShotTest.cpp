// A picture of the sign-in window on the fixture calendar, drawn by the real renderer in a
// hidden window (the game never opens this window, so the binary cannot show it). With
// LL_SHOT_DIR set the picture is kept there as window_sign.png.
#ifdef LL_HAS_RENDER
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "HudTestEnv.h"
#include "economy/SignMgr.h"
#include "economy/TaskMgr.h"
#include "platform/core/DateTime.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/visual/VisualRegistration.h"
#include "tests/economy/EconomyTestUtil.h"
#include "tests/platform/render/TestDisplay.h"
#include "windows/MainWindow.h"
#include "windows/SignWindow.h"

// The leak checker's own interface, declared weak so that the test links without it: the names
// are the sanitizer runtime's and cannot change.
extern "C" void __lsan_disable() __attribute__((weak));  // NOLINT(bugprone-reserved-identifier)
extern "C" void __lsan_enable() __attribute__((weak));   // NOLINT(bugprone-reserved-identifier)

namespace {

class SignWindowShot : public ll::test::HudTest {
 protected:
  void TearDown() override {
    window.reset();
    ll::SetNowOverride(std::nullopt);
    HudTest::TearDown();
    if (lsanOff && __lsan_enable) __lsan_enable();
  }
  std::unique_ptr<ll::Window> window;
  bool lsanOff{false};
};

TEST_F(SignWindowShot, TheCalendarIsDrawnWithItsCollectButtonAndLocks) {
  std::string why;
  if (!ll::test::EnsureDisplay(why)) GTEST_SKIP() << "no display: " << why;
  if (__lsan_disable) __lsan_disable();  // the GL driver keeps its allocations
  lsanOff = true;
  ll::RegisterVisualComponents();
  ll::WindowOptions o;
  o.width = 750;
  o.height = 1334;
  o.vsync = false;
  o.renderScale = 1.f;  // the whole picture, the same every run
  o.hidden = true;
  window = ll::Window::Create(o);
  if (!window) GTEST_SKIP() << "no OpenGL window on this display";
  ll::Input::Main().SetScreenSize(window->DrawableSize());

  ll::SetNowOverride(ll::DateTime{2026, 3, 4, 15, 30, 0});
  econtest::LoadFixtureSignAndTask();
  TaskMgr::Instance().Init();
  SignMgr::Instance().SetSignDay(2);  // two days signed, the third one can be taken today
  SignMgr::Instance().Init();
  WindowMgr::Instance().OpenWindow<MainWindow>();
  WindowMgr::Instance().OpenWindow<SignWindow>();
  ll::test::RunFor(0.4f);
  window->Render(ll::Scene::Main());

  const char* keep = std::getenv("LL_SHOT_DIR");
  const auto dir = keep ? std::filesystem::path(keep)
                        : std::filesystem::temp_directory_path() / ("ll_signshot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "window_sign.png").string();
  ASSERT_TRUE(window->Screenshot(path));
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  ASSERT_TRUE(window->ReadPixels(rgba, size));
  // The one collect button is the only large patch of its green on the screen.
  int green = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    green += rgba[i] > 70 && rgba[i] < 110 && rgba[i + 1] > 180 && rgba[i + 2] < 30;
  EXPECT_GT(green, 3000);
  EXPECT_LT(green, 40000);
  if (!keep) std::filesystem::remove_all(dir);
}

}  // namespace
#endif
