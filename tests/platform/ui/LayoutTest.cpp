/*
 * Checks how RectTransform turns anchors, pivot, anchored position and size into rectangles, first
 * in layout units and then in screen pixels. The tests build small trees under a canvas, change
 * fields or transforms directly, and read LayoutRect, ScreenRect or ScreenCenterOf straight after,
 * with no frame or layout pass in between. Expected numbers are worked out by hand from a 750 x
 * 1334 screen with y pointing up.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/SceneFixture.h"

namespace ll {
namespace {

// The reset of SceneFixture puts the input back on the reference screen, 750 x 1334.
class LayoutTest : public ll::test::SceneFixture {};

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The size is the anchor span times the parent size plus sizeDelta, and the pivot point sits at
// the anchor plus the position. In the first case the pivot lands on (375, 667 + 588 = 1255), so a
// height of 50 gives y from 1230 to 1280.
TEST_F(LayoutTest, AnchorsPivotAndSizeDeltaPlaceInLayoutUnits) {
  GameObject* canvas = test::MakeCanvas("Canvas");
  struct Case {
    glm::vec2 aMin, aMax, pivot, pos, size;
    glm::vec2 expMin, expMax;
  };
  const Case cases[] = {
      // centre anchor, centre pivot: around the screen centre (375, 667)
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 588}, {100, 50}, {325, 1230}, {425, 1280}},
      // bottom-left anchor, pivot bottom-left
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20}, {40, 60}},
      // top-right anchor, pivot top-right: hangs inside the corner
      {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 100}, {645, 1229}, {745, 1329}},
      // full stretch with a 20-unit margin
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {730, 1314}},
      // horizontal stretch along the bottom, 88 high
      {{0, 0}, {1, 0}, {0.5f, 0.f}, {0, 0}, {0, 88}, {0, 0}, {750, 88}},
  };
  for (const Case& c : cases) {
    GameObject* go = test::MakeRect(canvas, "e", c.pos, c.size);
    auto* rt = go->GetComponent<RectTransform>();
    // These replace the centre anchors that MakeRect set; LayoutRect must work from the values now
    // in the fields.
    rt->anchorMin = c.aMin;
    rt->anchorMax = c.aMax;
    rt->pivot = c.pivot;
    ExpectRect(rt->LayoutRect(), c.expMin, c.expMax);
  }
}

TEST_F(LayoutTest, ChildrenNestInTheirParentsRectAndScaleAboutThePivot) {
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* panel = test::MakeRect(canvas, "panel", {0, 0}, {400, 200});            // 175..575, 567..767
  GameObject* child = test::MakeRect(panel, "child", {10, 0}, {50, 50}, {0.f, 1.f});  // top-left of panel
  // With its top-left corner as pivot, the child hangs from the panel's corner (175, 767): 10 to
  // the right gives x 185..235, and y runs down to 717.
  child->GetComponent<RectTransform>()->pivot = {0.f, 1.f};
  ExpectRect(child->GetComponent<RectTransform>()->LayoutRect(), {185, 717}, {235, 767});
  // Halving the panel about its centre also halves the child's offset and size: 275 + 5 = 280 on
  // the left, 25 units wide, with the top still on the panel's edge at 717.
  panel->GetTransform().SetLocalScale(glm::vec3(0.5f));
  ExpectRect(panel->GetComponent<RectTransform>()->LayoutRect(), {275, 617}, {475, 717});
  ExpectRect(child->GetComponent<RectTransform>()->LayoutRect(), {280, 692}, {305, 717});
  // the local position adds to the anchored position (windows slide with it)
  panel->GetTransform().SetLocalScale(glm::vec3(1.f));
  panel->GetTransform().SetLocalPosition({0, -100, 0});
  ExpectRect(panel->GetComponent<RectTransform>()->LayoutRect(), {175, 467}, {575, 667});
  // a z rotation of 90 degrees turns the box about its pivot
  panel->GetTransform().SetLocalPosition({0, 0, 0});
  // The 400 x 200 box becomes 200 wide and 400 high around the unchanged centre (375, 667).
  panel->GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(panel->GetComponent<RectTransform>()->LayoutRect(), {275, 467}, {475, 867});
}

TEST_F(LayoutTest, ScreenRectScalesByScreenWidthOver750) {
  // The scale comes from the width alone: 1080 / 750 = 1.44. The layout height then follows as
  // 1920 / 1.44 = 1333.33 and not the reference 1334.
  Input::Main().SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(ui::LayoutScale(), 1080.f / 750.f);
  EXPECT_NEAR(ui::ScreenLayoutSize().y, 1333.333f, 1e-2f);
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* go = test::MakeRect(canvas, "b", {0, 265}, {100, 100}, {0.5f, 0.f});
  UiRect px = go->GetComponent<RectTransform>()->ScreenRect();
  ExpectRect(px, glm::vec2(325, 215) * 1.44f, glm::vec2(425, 315) * 1.44f);
  glm::vec2 centre;
  ASSERT_TRUE(ui::ScreenCenterOf(*go, centre));
  EXPECT_NEAR(centre.x, 540.f, 1e-3f);
  EXPECT_NEAR(centre.y, 265 * 1.44f, 1e-3f);
}

TEST_F(LayoutTest, ScreenCenterOfRefusesWhatCannotBePressed) {
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* go = test::MakeRect(canvas, "b", {0, 0}, {100, 100});
  GameObject* loose = Scene::Main().CreateObject("loose");
  glm::vec2 c;
  go->SetActive(false);
  EXPECT_FALSE(ui::ScreenCenterOf(*go, c));
  // Reactivated so that the zero scale is the only reason left for the next refusal.
  go->SetActive(true);
  go->GetTransform().SetLocalScale(glm::vec3(0.f));
  EXPECT_FALSE(ui::ScreenCenterOf(*go, c));
  EXPECT_FALSE(ui::ScreenCenterOf(*loose, c));
  GameObject* world = test::MakeCanvas("World");
  world->GetComponent<Canvas>()->worldSpace = true;
  EXPECT_FALSE(ui::ScreenCenterOf(*test::MakeRect(world, "w", {0, 0}, {10, 10}), c));
}

TEST_F(LayoutTest, ObjectsWithoutRectTransformFillTheirParent) {
  GameObject* canvas = test::MakeCanvas("Canvas");
  GameObject* panel = test::MakeRect(canvas, "panel", {0, 0}, {400, 200});
  GameObject* group = Scene::Main().CreateObject("group", panel);
  // The group has no rectangle of its own, so the child's bottom-left anchor resolves to the
  // panel's corner (175, 567), and its 10-unit box is centred there.
  GameObject* child = test::MakeRect(group, "child", {0, 0}, {10, 10}, {0.f, 0.f});
  ExpectRect(child->GetComponent<RectTransform>()->LayoutRect(), {170, 562}, {180, 572});
}

}  // namespace
}  // namespace ll
