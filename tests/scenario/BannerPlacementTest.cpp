// The banner strip, when the game shows one, lies along the bottom edge below the drag stick,
// on every portrait screen shape; a full-screen ad covers the whole screen.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "ads/AdManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace ll::test {
namespace {
class BannerPlacement : public GameRun {};

UiRect ScreenRectOf(const char* path) {
  GameObject* g = Scene::Main().Find(path);
  if (!g) return {};
  auto* rt = g->GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : UiRect{};
}
}  // namespace

TEST_F(BannerPlacement, TheBannerStaysBelowTheDragStickOnEveryScreenShape) {
  for (glm::ivec2 screen : {glm::ivec2(750, 1334), glm::ivec2(1080, 2400), glm::ivec2(1536, 2048)}) {
    Boot();
    Input::Main().SetScreenSize(screen);
    ASSERT_TRUE(RunUntil([] { return AdManager::Instance()->IsInited(); }, 1.f));
    AdManager::Instance()->ShowBannerAD();
    ASSERT_TRUE(RunUntil([] { return Scene::Main().Find("HouseAds/Banner") != nullptr; }, 5.f)) << screen.x;
    Frames(2);
    const UiRect banner = ScreenRectOf("HouseAds/Banner");
    const UiRect stick = ScreenRectOf("UIRoot/normal/Win_MainWindow/Root/rocker");
    ASSERT_GT(stick.Size().x, 0.f) << "the stick's rectangle";
    EXPECT_NEAR(banner.min.y, 0.f, 1.f) << screen.x;
    EXPECT_NEAR(banner.min.x, 0.f, 1.f);
    EXPECT_NEAR(banner.max.x, static_cast<float>(screen.x), 1.f);
    EXPECT_LT(banner.max.y, stick.min.y) << "banner top " << banner.max.y << ", stick bottom " << stick.min.y << " on "
                                         << screen.x << "x" << screen.y;
    m_session->Finish();
    m_session.reset();
  }
}

}  // namespace ll::test
