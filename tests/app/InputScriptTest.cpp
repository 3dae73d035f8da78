#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/core/Log.h"

using namespace ll::app;

TEST(InputScript, ParsesEventsAndComments) {
  auto p =
      ParseInputScript("# drive north\n10 down 375 300\n11-40 drag 375 500  # held\n41 up\n\n50 click Canvas/A/btn\n");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.events.size(), 4u);
  EXPECT_EQ(p.events[1].first, 11);
  EXPECT_EQ(p.events[1].last, 40);
  EXPECT_EQ(p.events[3].path, "Canvas/A/btn");
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* lineStart;
  };
  for (const Case& c : {Case{"1 down 3\n", "1:"}, Case{"ok\n", "1:"}, Case{"\n\n5 jump 1 2\n", "3:"},
                        Case{"9-3 drag 1 1\n", "1:"}, Case{"x up\n", "1:"}, Case{"1 up now\n", "1:"},
                        Case{"2 click\n", "1:"}, Case{"1 down 1e999 2\n", "1:"}, Case{"4 drag 1 2\n", "1:"}}) {
    auto p = ParseInputScript(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.error.rfind(c.lineStart, 0), 0u) << p.error;
  }
}

TEST(InputScript, PointerKeepsItsLastStateBetweenEvents) {
  auto p = ParseInputScript("2 down 10 20\n5-6 drag 30 40\n8 up\n");
  InputScriptPlayer player(p.events);
  struct Want {
    int64_t frame;
    bool pressed;
    float x;
  };
  for (const Want& w : {Want{0, false, 0}, Want{2, true, 10}, Want{3, true, 10}, Want{5, true, 30}, Want{7, true, 30},
                        Want{8, false, 30}, Want{9, false, 30}}) {
    bool pressed = false;
    glm::vec2 pos(0.f);
    player.StateFor(w.frame, {}, pressed, pos);
    EXPECT_EQ(pressed, w.pressed) << w.frame;
    EXPECT_FLOAT_EQ(pos.x, w.x) << w.frame;
  }
}

TEST(InputScript, ClickPressesAtTheLocatedCentreThenReleases) {
  auto p = ParseInputScript("3 click Canvas/Btn\n6 click Canvas/Missing\n");
  InputScriptPlayer player(p.events);
  auto locate = [](const std::string& path, glm::vec2& out) {
    if (path != "Canvas/Btn") return false;
    out = {100, 200};
    return true;
  };
  ll::LogCapture log;
  bool pressed = false;
  glm::vec2 pos(0.f);
  for (int64_t f = 0; f <= 7; ++f) {
    player.StateFor(f, locate, pressed, pos);
    if (f == 3) {
      EXPECT_TRUE(pressed);
      EXPECT_EQ(pos, glm::vec2(100, 200));
    }
    if (f == 4 || f == 6 || f == 7) {
      EXPECT_FALSE(pressed) << f;
    }
  }
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Canvas/Missing"));
}
