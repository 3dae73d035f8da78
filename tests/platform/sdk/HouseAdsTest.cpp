/*
 * Runs a simulated ad network on seeded random numbers and stepped frames, and checks its
 * callbacks, the ad objects it puts in the scene and the parsing of its settings. The tests that
 * load an ad build a network from settings, create a unit from it, call Load, and run frames until
 * the load is due. WaitDelivered then has to be called before the collected callbacks are read,
 * because it hands over what is due by the given time. Callbacks carry their due time on the game
 * clock, so results follow from the seed and the frame steps. Listeners and test bodies share
 * their lists under a mutex.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/SceneFixture.h"

namespace {
using ll::sdk::AdCallback;
using ll::sdk::AdCallbackKind;
using ll::sdk::AdFormat;

class HouseAdsTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    // An override replaces the base set-up, so it has to be called by hand.
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
};

// The due times of the Loaded / FailedToLoad callbacks of `n` loads, one after the other.
std::vector<std::pair<double, bool>> LoadTimeline(uint64_t seed, int n) {
  // Generator and clock both go back to a known state. Without the clock reset the due times of a
  // second run would start from a later time and two runs with one seed would differ.
  ll::Random::Main().Seed(seed);
  ll::Clock::Main().Reset();
  ll::sdk::HouseAdSettings s;
  s.fillRate = 0.5f;
  ll::sdk::HouseAdNetwork net(s);
  auto unit = net.CreateAd(AdFormat::Interstitial, "u");
  std::mutex m;
  std::vector<std::pair<double, bool>> out;
  unit->SetListener([&](const AdCallback& cb) {
    std::lock_guard<std::mutex> lock(m);
    out.emplace_back(cb.due, cb.kind == AdCallbackKind::Loaded);
  });
  for (int i = 0; i < n; ++i) {
    unit->Load();
    // There are three ways out: the unit is loaded, the callback of load i has arrived and is due,
    // or the clock reaches 100 s, which keeps the loop finite. A failed load leaves IsLoaded
    // false, so only the list tells of it.
    while (unit->IsLoaded() == false && ll::Clock::Main().Time() < 100.0) {
      ll::RunFrame(0.05f);
      // The wait comes before the lock is taken: the listener needs the same mutex to add its
      // entry, so waiting with it held could block.
      net.WaitDelivered(ll::Clock::Main().Time());
      std::lock_guard<std::mutex> lock(m);
      if (static_cast<int>(out.size()) > i && out.back().first <= ll::Clock::Main().Time()) break;
    }
    ll::RunFrame(0.05f);
  }
  // A bound far beyond any due time here, so the list is complete before it is returned.
  net.WaitDelivered(1e9);
  return out;
}
}  // namespace

TEST_F(HouseAdsTest, LatencyAndFillAreDrawnFromTheSeedSoRunsRepeat) {
  const auto a = LoadTimeline(5, 12);
  const auto b = LoadTimeline(5, 12);
  const auto c = LoadTimeline(6, 12);
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a, b);
  // The pairs hold due times as well as outcomes, so another seed shows even if the same loads
  // happen to fill.
  EXPECT_NE(a, c);
  int filled = 0;
  for (auto& [due, ok] : a) filled += ok;
  // At a fill rate of 0.5 both outcomes have to occur; 0 or 12 filled would tell nothing about the
  // fill draw.
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 12);
}

TEST_F(HouseAdsTest, LoadedExactlyFromTheDueTimeAndWaitDeliveredHandsEverythingDueOver) {
  ll::sdk::HouseAdSettings s;
  // Equal bounds take the chance out of the latency: a load at time 0 is due at 0.5, which two
  // frames of 0.25 reach without rounding.
  s.latencyMin = s.latencyMax = 0.5f;
  ll::sdk::HouseAdNetwork net(s);
  auto unit = net.CreateAd(AdFormat::Rewarded, "u");
  std::mutex m;
  std::vector<AdCallback> got;
  unit->SetListener([&](const AdCallback& cb) {
    std::lock_guard<std::mutex> lock(m);
    got.push_back(cb);
  });
  unit->Load();
  unit->Load();  // a load under way: ignored
  ll::RunFrame(0.25f);
  EXPECT_FALSE(unit->IsLoaded());
  ll::RunFrame(0.25f);
  // Checked before the wait, so readiness has to follow the clock and not the delivery of the
  // callback.
  EXPECT_TRUE(unit->IsLoaded());
  net.WaitDelivered(ll::Clock::Main().Time());
  {
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdCallbackKind::Loaded);
    EXPECT_DOUBLE_EQ(got[0].due, 0.5);
  }
  unit->Show();
  // Showing uses up the loaded ad at once, without a frame in between.
  EXPECT_FALSE(unit->IsLoaded());
  EXPECT_NE(ll::Scene::Main().Find("HouseAds/FullScreen/imgPicture"), nullptr);
  EXPECT_NE(ll::Scene::Main().Find("HouseAds/FullScreen/txtAd"), nullptr);
  ll::Canvas* canvas = ll::Scene::Main().FindRoot("HouseAds")->GetComponent<ll::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->layer, ll::UILayer::System);
  EXPECT_TRUE(canvas->coversScreen) << "a full-screen ad hides the game from the renderer";
  unit->Show();  // on screen already: a failure to show
  net.WaitDelivered(ll::Clock::Main().Time());
  {
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].kind, AdCallbackKind::Opening);
    EXPECT_EQ(got[2].kind, AdCallbackKind::FailedToShow);
  }
  // Pressed as soon as the close button shows: closed, no reward, the game drawn again.
  ll::RunFrame(2.1f);
  ll::GameObject* close = ll::Scene::Main().Find("HouseAds/FullScreen/btnClose");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->ActiveSelf());
  close->GetComponent<ll::Button>()->Click();
  // The canvas sits on the HouseAds root, so it can still be read after the click. The flag drops
  // within the click itself, while FullScreen is looked up only after another frame.
  EXPECT_FALSE(canvas->coversScreen);
  ll::RunFrame(0.1f);
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/FullScreen"), nullptr);
  net.WaitDelivered(ll::Clock::Main().Time());
  std::lock_guard<std::mutex> lock(m);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3].kind, AdCallbackKind::Closed);
}

TEST_F(HouseAdsTest, SettingsFileIsReadAndBadFieldsKeepTheirValues) {
  const ll::sdk::HouseAdSettings shipped = ll::sdk::LoadHouseAdSettings();
  EXPECT_FLOAT_EQ(shipped.fillRate, 1.f);
  EXPECT_LE(shipped.latencyMax, 1.f);  // every request filled within a second

  ll::LogCapture capture;
  const auto s = ll::sdk::ParseHouseAdSettings(
      "t", R"({"fillRate": 1.5, "latencyMin": 2, "latencyMax": 1, "closableAfter": "soon", "noFillMessage": "none"})");
  EXPECT_FLOAT_EQ(s.fillRate, ll::sdk::HouseAdSettings{}.fillRate);
  EXPECT_FLOAT_EQ(s.latencyMin, 1.f);  // an upside-down range is read the other way round
  EXPECT_FLOAT_EQ(s.latencyMax, 2.f);
  EXPECT_FLOAT_EQ(s.closableAfter, ll::sdk::HouseAdSettings{}.closableAfter);
  EXPECT_EQ(s.noFillMessage, "none");
  // Two of the five fields fall back to their defaults, 1.5 for fillRate and the text "soon" for
  // closableAfter, and the whole parse logs two warnings.
  EXPECT_EQ(capture.Count(ll::LogLevel::Warning), 2);
  const auto broken = ll::sdk::ParseHouseAdSettings("t", "{ nope");
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error, "not a JSON object"));
  EXPECT_FLOAT_EQ(broken.fillRate, 1.f);
  // Read under the bounds of a template: 20,000 levels of nesting are refused where the
  // nesting passes the bound, and the built-in settings stay.
  capture.Clear();
  // A valid fillRate of 0.5 stands before the deep value, so the last check shows that a refused
  // text leaves nothing half read: the result is the default.
  const std::string deep = "{\"fillRate\": 0.5, \"x\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
  const auto nested = ll::sdk::ParseHouseAdSettings("HouseAds/Settings", deep);
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error, "HouseAds/Settings:1:") &&
              capture.Contains(ll::LogLevel::Error, "objects and lists nest deeper than 128"));
  EXPECT_FLOAT_EQ(nested.fillRate, ll::sdk::HouseAdSettings{}.fillRate);
}

// The parts of a full-screen ad stay apart and inside the safe part of the screen on every
// portrait shape, from the short 750 x 1000 to a tall screen with a notch and a home bar.
TEST_F(HouseAdsTest, AFullScreenAdKeepsItsPartsApartAndInsideTheSafeAreaOnEveryShape) {
  struct Case {
    glm::ivec2 screen;
    float safeTop, safeBottom;  // pixels
  };
  const Case cases[] = {
      {{750, 1000}, 0.f, 0.f}, {{750, 1334}, 0.f, 0.f}, {{1080, 2400}, 0.f, 0.f}, {{1080, 2400}, 132.f, 60.f}};
  // The rectangles are collected in this order, and index 4 is read below as the picture; a name
  // put in before it shifts that index.
  const char* parts[] = {"txtAd", "txtCountdown", "btnClose", "txtTitle", "imgPicture", "txtCaption"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " safe " << c.safeTop << "," << c.safeBottom);
    ll::ResetEverything();
    ll::Input::Main().SetScreenSize(c.screen);
    ll::Input::Insets insets;
    insets.top = c.safeTop;
    insets.bottom = c.safeBottom;
    ll::Input::Main().SetSafeInsets(insets);
    ll::sdk::HouseAdSettings s;
    // With no latency and no wait before closing, one frame is enough to load and the close button
    // belongs to the layout from the start.
    s.latencyMin = s.latencyMax = 0.f;
    s.closableAfter = 0.f;
    ll::sdk::HouseAdNetwork net(s);
    auto unit = net.CreateAd(AdFormat::Rewarded, "u");
    unit->Load();
    ll::RunFrame(0.05f);
    net.WaitDelivered(ll::Clock::Main().Time());
    ASSERT_TRUE(unit->IsLoaded());
    unit->Show();
    ll::RunFrame(0.05f);
    ll::GameObject* screen = ll::Scene::Main().Find("HouseAds/FullScreen");
    ASSERT_TRUE(screen);
    std::vector<ll::UiRect> rects;
    for (const char* name : parts) {
      ll::GameObject* g = screen->Find(name);
      ASSERT_TRUE(g) << name;
      const ll::UiRect r = g->GetComponent<ll::RectTransform>()->ScreenRect();
      EXPECT_GE(r.min.x, -0.5f) << name;
      EXPECT_LE(r.max.x, c.screen.x + 0.5f) << name;
      // Screen y grows upwards, so the home bar raises the lower limit and the notch cuts the
      // upper one. For 1080 x 2400 with 132 and 60, parts must lie between 60 and 2268, give or
      // take half a pixel.
      EXPECT_GE(r.min.y, c.safeBottom - 0.5f) << name << " under the home bar";
      EXPECT_LE(r.max.y, c.screen.y - c.safeTop + 0.5f) << name << " under the notch";
      rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // Two rectangles are apart if one ends before the other begins on at least one axis. The
        // half pixel lets edges touch in spite of rounding.
        const bool apart = rects[i].max.x <= rects[j].min.x + 0.5f || rects[j].max.x <= rects[i].min.x + 0.5f ||
                           rects[i].max.y <= rects[j].min.y + 0.5f || rects[j].max.y <= rects[i].min.y + 0.5f;
        EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j];
      }
    }
    const ll::UiRect pic = rects[4];
    EXPECT_NEAR(pic.Size().x, pic.Size().y, 1.f) << "the picture is square";
    // At least 300 pixels on a screen 750 wide, 432 on one 1080 wide.
    EXPECT_GE(pic.Size().x, 0.4f * c.screen.x) << "and not a thumbnail";
    unit->Hide();
  }
  // Insets are kept by the process-wide Input object, so they are set back for whatever runs next.
  ll::Input::Main().SetSafeInsets({});
}
