#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDraw.h"
#include "tests/platform/SceneFixture.h"

namespace ll {
namespace {

using test::Hold;
using test::Press;
using test::Release;

class EventSystemTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();  // the reference screen, 750 x 1334
    normal = test::MakeCanvas("Normal", UILayer::Normal);
    modal = test::MakeCanvas("Modal", UILayer::Modal);
  }
  void Click(glm::vec2 p) {
    ui::EventSystem::Main().Process(Press(p));
    ui::EventSystem::Main().Process(Release(p));
  }
  GameObject* normal{nullptr};
  GameObject* modal{nullptr};
  const glm::vec2 centre{375, 667};
};

TEST_F(EventSystemTest, TopmostIsLaterLayerThenLaterInTreeOrder) {
  int low = 0, high = 0, modalClicks = 0;
  test::MakeButton(normal, "low", {0, 0}, {200, 200}, &low);
  Button* highBtn = test::MakeButton(normal, "high", {0, 0}, {200, 200}, &high);
  Click(centre);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  // a button on the modal layer covers both, even though it was created before them in a root
  // that comes first in the scene
  Scene::Main().Find("Modal")->SetAsFirstSibling();
  test::MakeButton(modal, "top", {0, 0}, {200, 200}, &modalClicks);
  Click(centre);
  EXPECT_EQ(modalClicks, 1);
  EXPECT_EQ(high, 1);
  // reordering siblings changes who is on top
  Scene::Main().Find("Modal")->SetActive(false);
  highBtn->GetGameObject().SetAsFirstSibling();
  Click(centre);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 1);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  test::MakeButton(normal, "a", {-200, 0}, {100, 100}, &a);
  test::MakeButton(normal, "b", {200, 0}, {100, 100}, &b);
  auto& es = ui::EventSystem::Main();
  es.Process(Press({175, 667}));
  es.Process(Hold({575, 667}));
  es.Process(Release({575, 667}));
  EXPECT_EQ(a + b, 0);
  es.Process(Press({175, 667}));
  es.Process(Hold({300, 667}));  // sliding off and back is still a click
  es.Process(Release({175, 667}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, PassThroughBlockingAndDisabledTargets) {
  int under = 0;
  test::MakeButton(normal, "under", {0, 0}, {300, 300}, &under);
  // a label above the button lets the pointer through (texts are not targets by default)
  GameObject* label = test::MakeRect(normal, "label", {0, 0}, {300, 300});
  label->AddComponent<Text>()->SetText("hi");
  Click(centre);
  EXPECT_EQ(under, 1);
  // a plain image panel above blocks it
  GameObject* panel = test::MakeRect(normal, "panel", {0, 0}, {300, 300});
  auto* img = panel->AddComponent<Image>();
  Click(centre);
  EXPECT_EQ(under, 1);
  EXPECT_TRUE(ui::EventSystem::Main().PointerConsumed());
  img->raycastTarget = false;
  Click(centre);
  EXPECT_EQ(under, 2);
  // a group that does not block raycasts lets it through even with a target image
  img->raycastTarget = true;
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Click(centre);
  EXPECT_EQ(under, 3);
  // collapsed and inactive objects are not hit
  panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  panel->GetTransform().SetLocalScale(glm::vec3(0.f));
  Click(centre);
  EXPECT_EQ(under, 4);
  panel->GetTransform().SetLocalScale(glm::vec3(1.f));
  panel->SetActive(false);
  Click(centre);
  EXPECT_EQ(under, 5);
}

TEST_F(EventSystemTest, NonInteractableButtonsSwallowClicks) {
  int under = 0, over = 0;
  test::MakeButton(normal, "under", {0, 0}, {300, 300}, &under);
  Button* top = test::MakeButton(normal, "over", {0, 0}, {300, 300}, &over);
  top->interactable = false;
  Click(centre);
  EXPECT_EQ(over + under, 0);
  top->interactable = true;
  top->GetGameObject().AddComponent<CanvasGroup>()->interactable = false;
  Click(centre);
  EXPECT_EQ(over + under, 0);
  // a button that turns non-interactable between press and release is not clicked
  top->GetGameObject().GetComponent<CanvasGroup>()->interactable = true;
  ui::EventSystem::Main().Process(Press(centre));
  top->interactable = false;
  ui::EventSystem::Main().Process(Release(centre));
  EXPECT_EQ(over, 0);
}

TEST_F(EventSystemTest, ChildGraphicsClickTheirButton) {
  int clicks = 0;
  Button* b = test::MakeButton(normal, "btn", {0, 0}, {200, 100}, &clicks);
  GameObject* icon = test::MakeRect(&b->GetGameObject(), "icon", {0, 0}, {50, 50});
  icon->AddComponent<Image>();
  ui::UiHit hit = ui::Raycast(centre);
  EXPECT_EQ(hit.object, icon);
  EXPECT_EQ(hit.button, b);
  Click(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ConsumedLastsFromPressThroughReleaseFrame) {
  test::MakeButton(normal, "btn", {0, 0}, {100, 100}, nullptr);
  auto& es = ui::EventSystem::Main();
  es.Process(Press({10, 10}));  // off the UI: the game steers
  EXPECT_FALSE(es.PointerConsumed());
  es.Process(Hold(centre));  // dragging over a button later does not take it over
  EXPECT_FALSE(es.PointerConsumed());
  EXPECT_TRUE(es.IsPointerOverUI());
  es.Process(Release(centre));
  es.Process(PointerState{});
  es.Process(Press(centre));
  EXPECT_TRUE(es.PointerConsumed());
  es.Process(Hold({10, 10}));
  EXPECT_TRUE(es.PointerConsumed());
  es.Process(Release({10, 10}));
  EXPECT_TRUE(es.PointerConsumed());
  es.Process(PointerState{});
  EXPECT_FALSE(es.PointerConsumed());
  EXPECT_FALSE(ui::IsPointerOverUI());
}

// While the finger is held, whether it is over the UI follows both the finger and the UI:
// a button that goes away under a still finger no longer counts.
TEST_F(EventSystemTest, OverUiWhileHeldFollowsThePointerAndTheUi) {
  GameObject* btn = &test::MakeButton(normal, "btn", {0, 0}, {100, 100}, nullptr)->GetGameObject();
  auto& es = ui::EventSystem::Main();
  es.Process(Press({10, 10}));
  EXPECT_FALSE(es.IsPointerOverUI());
  for (int i = 0; i < 3; ++i) {
    es.Process(Hold(centre));
    EXPECT_TRUE(es.IsPointerOverUI()) << i;
  }
  btn->SetActive(false);
  es.Process(Hold(centre));
  EXPECT_FALSE(es.IsPointerOverUI());
  btn->SetActive(true);
  es.Process(Hold(centre));
  EXPECT_TRUE(es.IsPointerOverUI());
  es.Process(Hold({10, 10}));
  EXPECT_FALSE(es.IsPointerOverUI());
  es.Process(Release({10, 10}));
  EXPECT_FALSE(es.IsPointerOverUI());
}

// A site's button that pops up under a finger already steering (the vehicle drove into the
// site) neither takes that press nor clicks when the finger lifts on it; the next press does.
TEST_F(EventSystemTest, AButtonThatAppearsUnderASteeringFingerDoesNotTakeItsPress) {
  int clicks = 0;
  Button* btn = test::MakeButton(normal, "site", {0, 0}, {200, 200}, &clicks);
  btn->GetGameObject().SetActive(false);
  auto& es = ui::EventSystem::Main();
  es.Process(Press(centre));
  EXPECT_FALSE(es.PointerConsumed());
  btn->GetGameObject().SetActive(true);
  for (int i = 0; i < 5; ++i) es.Process(Hold(centre));
  EXPECT_FALSE(es.PointerConsumed()) << "the press still steers";
  es.Process(Release(centre));
  EXPECT_EQ(clicks, 0);
  es.Process(PointerState{});
  Click(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, WorldCanvasesAreNotHitOnScreen) {
  GameObject* world = test::MakeCanvas("World");
  world->GetComponent<Canvas>()->worldSpace = true;
  world->GetComponent<Canvas>()->size = {10000, 10000};
  test::MakeButton(world, "w", {0, 0}, {10000, 10000}, nullptr);
  EXPECT_FALSE(ui::Raycast(centre));
}

}  // namespace
}  // namespace ll

namespace ll {
namespace {

TEST(UiCanvasOrder, SameLayerAndSortFollowTreeOrderAndDestroyedCanvasesLeave) {
  ResetEverything();
  GameObject* holder = Scene::Main().CreateObject("holder");
  GameObject* a = Scene::Main().CreateObject("a", holder);
  a->AddComponent<Canvas>();
  GameObject* b = Scene::Main().CreateObject("b", holder);
  b->AddComponent<Canvas>();
  int ca = 0, cb = 0;
  test::MakeButton(a, "x", {0, 0}, {100, 100}, &ca);
  test::MakeButton(b, "x", {0, 0}, {100, 100}, &cb);
  auto click = [] {
    ui::EventSystem::Main().Process(test::Press({375, 667}));
    ui::EventSystem::Main().Process(test::Release({375, 667}));
  };
  click();
  EXPECT_EQ(cb, 1);
  b->SetAsFirstSibling();
  click();
  EXPECT_EQ(ca, 1);
  Scene::Main().Destroy(a);
  Scene::Main().FlushDestroyed();
  EXPECT_EQ(Canvas::All().size(), 1u);
  click();
  EXPECT_EQ(cb, 2);
  ResetEverything();
  EXPECT_TRUE(Canvas::All().empty());
}

}  // namespace
}  // namespace ll
