/*
 * Tests the window manager with small windows whose templates are written at run time. Most of
 * these windows append their hook calls to one shared log, and a test clears that log before a
 * step and then compares the exact order of calls. The cases go from creation, opening and closing
 * through groups, animations and pooled masks to pointer input, failed templates and canvas
 * layers. Templates must be on disk before a window is first asked for, because the manager
 * creates it at that moment and remembers a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestEnv.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDraw.h"
#include "tests/GameTest.h"
#include "windows/BaseWindow.h"
#include "windows/MaskItemView.h"
#include "windows/UIRootTwoD.h"
#include "windows/WindowMgr.h"

namespace {

// Shared by all the probe windows, so the order between two windows can be checked as well as the
// order within one. It outlives a single test, hence the clear in SetUp().
std::vector<std::string> g_hooks;

// A window that records its hooks as "<name>.<hook>".
template <typename T>
class HookWindow : public BaseWindowWrapper<T> {
 public:
  void InitCtrl() override { Log("InitCtrl"); }
  void OnPreOpen() override { Log("OnPreOpen"); }
  void InitMsg() override { Log("InitMsg"); }
  void OnOpen() override { Log("OnOpen"); }
  void ClearMsg() override { Log("ClearMsg"); }
  void OnPreClose() override { Log("OnPreClose"); }
  // The other hooks only log, but this one also passes the call on, so the base class's part of
  // closing still runs after the entry is recorded.
  void OnClose() override {
    Log("OnClose");
    BaseWindow::OnClose();
  }

 private:
  // this-> is required because TypeName() comes from a base class that depends on T, where an
  // unqualified name would not be looked up.
  void Log(const char* hook) { g_hooks.push_back(std::string(this->TypeName()) + "." + hook); }
};
// Separate types, because a window is found by its class as well as by its name. The bodies are
// empty since the base does all the recording.
class WinA : public HookWindow<WinA> {};
class WinB : public HookWindow<WinB> {};
class WinC : public HookWindow<WinC> {};
class WinD : public HookWindow<WinD> {};
// Records whether it already holds its mask when OnOpen runs.
class MaskProbe : public BaseWindowWrapper<MaskProbe> {
 public:
  void OnOpen() override { g_hooks.push_back(mask ? "MaskProbe.OnOpen.mask" : "MaskProbe.OnOpen.nomask"); }
};

// Builds a window template with a 300 by 300 image panel as its only child. The info text is
// spliced in right after the WindowInfo type, so it must be empty or begin with a comma: passing ,
// "group": 2 adds that field to the component. Fields left out fall back to the defaults of
// WindowInfo.
std::string WindowJson(const std::string& comp, const std::string& info) {
  return R"({ "name": "Win_)" + comp + R"(", "components": [
      { "type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0] },
      { "type": ")" +
         comp + R"(" }, { "type": "WindowInfo" )" + info + R"( } ],
    "children": [ { "name": "panel", "components": [ { "type": "RectTransform", "sizeDelta": [300, 300] },
      { "type": "Image" } ] } ] })";
}

class WindowMgrTest : public ll::test::GameTest {
 protected:
  // The probe classes are registered under the names that the templates use as component types,
  // which has to happen before such a template is instantiated.
  void SetUp() override {
    GameTest::SetUp();
    ll::ComponentRegistry::Add<WinA>("WinA");
    ll::ComponentRegistry::Add<WinB>("WinB");
    ll::ComponentRegistry::Add<WinC>("WinC");
    ll::ComponentRegistry::Add<WinD>("WinD");
    g_hooks.clear();
  }
  WindowMgr& Mgr() { return WindowMgr::Instance(); }
  // Holds the templates a test writes. A test writes only those it needs, so a window without one
  // has no template to load.
  ll::test::WindowResources res{"WindowMgrTest"};
};

using Hooks = std::vector<std::string>;

TEST_F(WindowMgrTest, HookOrderOfCreationOpenAndCloseWithoutAnimation) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "group": 0)"));
  BaseWindow* w = Mgr().GetWindow("WinA");
  // Asking for a window creates it but does not open it: InitCtrl runs once, the object stays
  // hidden and, with no windowType given, it lands on the normal canvas.
  ASSERT_TRUE(w);
  EXPECT_EQ(g_hooks, Hooks{"WinA.InitCtrl"});
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  EXPECT_EQ(w->GetGameObject().GetName(), "Win_WinA");
  EXPECT_EQ(w->GetGameObject().Parent(), UIRootTwoD::Instance()->normalCanvas.get());
  // The template lists no canvas group, so creation has to supply it. The alpha animations depend
  // on it.
  EXPECT_TRUE(w->canvasGroup.get());
  g_hooks.clear();
  Mgr().OpenWindow<WinA>();
  // Without an animation all three opening hooks run inside the OpenWindow call.
  EXPECT_EQ(g_hooks, (Hooks{"WinA.OnPreOpen", "WinA.InitMsg", "WinA.OnOpen"}));
  EXPECT_TRUE(w->hasOpen);
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());
  EXPECT_EQ(Mgr().OpenList(), std::vector<std::string>{"WinA"});
  g_hooks.clear();
  Mgr().CloseWindow<WinA>();
  // Messages are detached before the other closing hooks, so a window that is closing no longer
  // reacts to them.
  EXPECT_EQ(g_hooks, (Hooks{"WinA.ClearMsg", "WinA.OnPreClose", "WinA.OnClose"}));
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Mgr().OpenList().empty());
  // opening again reuses the same object; closing a closed window does nothing
  g_hooks.clear();
  Mgr().CloseWindow("WinA");
  EXPECT_TRUE(g_hooks.empty());
  Mgr().OpenWindow("WinA");
  EXPECT_EQ(Mgr().GetWindow("WinA"), w);
  // Three entries are the opening hooks alone. A fourth would mean that InitCtrl ran again and the
  // window was rebuilt.
  EXPECT_EQ(g_hooks.size(), 3u);
}

TEST_F(WindowMgrTest, InstanceCreatesHiddenAndNeverOpens) {
  res.Write("UI/Win_WinA", WindowJson("WinA", ""));
  // Instance() goes through the same creation as GetWindow(), so it can be the first use of a
  // window. A null check on it does not tell whether the window is open.
  WinA* a = WinA::Instance();
  ASSERT_TRUE(a);
  EXPECT_EQ(g_hooks, Hooks{"WinA.InitCtrl"});
  EXPECT_FALSE(a->hasOpen);
  EXPECT_EQ(WinA::Instance(), a);
  // closing a window that was never created creates it hidden, then nothing
  res.Write("UI/Win_WinB", WindowJson("WinB", ""));
  g_hooks.clear();
  Mgr().CloseWindow<WinB>();
  // No ClearMsg, OnPreClose or OnClose: the window exists now but was not open, so there was
  // nothing to close.
  EXPECT_EQ(g_hooks, Hooks{"WinB.InitCtrl"});
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowDoesNotRestackIt) {
  res.Write("UI/Win_WinA", WindowJson("WinA", ""));
  res.Write("UI/Win_WinB", WindowJson("WinB", ""));
  Mgr().OpenWindow<WinA>();
  Mgr().OpenWindow<WinB>();
  ll::GameObject& a = WinA::Instance()->GetGameObject();
  ll::GameObject& b = WinB::Instance()->GetGameObject();
  // A higher sibling index is drawn later and so lies on top. B was opened second and covers A.
  EXPECT_LT(a.GetSiblingIndex(), b.GetSiblingIndex());
  g_hooks.clear();
  // A second open of an open window runs no hooks and does not bring it to the front, so both the
  // sibling order and the open list stay as they were.
  Mgr().OpenWindow<WinA>();
  EXPECT_TRUE(g_hooks.empty());
  EXPECT_LT(a.GetSiblingIndex(), b.GetSiblingIndex());
  EXPECT_EQ(Mgr().OpenList(), (std::vector<std::string>{"WinA", "WinB"}));
}

TEST_F(WindowMgrTest, GroupsCloseEachOtherButGroupZeroStays) {
  // Only A has a closing animation. That separates the start of its close from the end, which lets
  // the test see what B does in between.
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "group": 2, "closeAnimType": "Scale", "animTime": 0.3)"));
  res.Write("UI/Win_WinB", WindowJson("WinB", R"(, "group": 2)"));
  res.Write("UI/Win_WinC", WindowJson("WinC", R"(, "group": 0)"));
  res.Write("UI/Win_WinD", WindowJson("WinD", R"(, "group": 0)"));
  Mgr().OpenWindow<WinC>();
  Mgr().OpenWindow<WinD>();
  // Opening a group 2 window closes neither C nor D, and those two did not close each other
  // although both have group 0.
  Mgr().OpenWindow<WinA>();
  g_hooks.clear();
  Mgr().OpenWindow<WinB>();
  // A's close starts (its animation runs) before B opens; the group-0 windows stay
  EXPECT_EQ(g_hooks, (Hooks{"WinB.InitCtrl", "WinA.ClearMsg", "WinA.OnPreClose", "WinB.OnPreOpen", "WinB.InitMsg",
                            "WinB.OnOpen"}));
  // A leaves the open list when its close starts, not when the animation ends.
  EXPECT_EQ(Mgr().OpenList(), (std::vector<std::string>{"WinC", "WinD", "WinB"}));
  // 0.35 s takes the 0.3 s animation past its end, and only then does OnClose run and the object
  // get hidden.
  ll::test::RunFor(0.35f);
  EXPECT_EQ(g_hooks.back(), "WinA.OnClose");
  EXPECT_FALSE(WinA::Instance()->GetGameObject().ActiveSelf());
  // closing a group closes only its windows, in opening order
  Mgr().OpenWindow<WinA>();  // closes B
  g_hooks.clear();
  // Group 0 exempts windows from closing one another, not from an explicit close of the group.
  Mgr().CloseGroupWindow(0);
  EXPECT_EQ(g_hooks, (Hooks{"WinC.ClearMsg", "WinC.OnPreClose", "WinC.OnClose", "WinD.ClearMsg", "WinD.OnPreClose",
                            "WinD.OnClose"}));
  EXPECT_EQ(Mgr().OpenList(), std::vector<std::string>{"WinA"});
}

TEST_F(WindowMgrTest, AnimationsRunOnUnscaledTimeAndEndWithTheHook) {
  // The flags name the properties that an animation type moves, so the checks at the halfway point
  // and after the close look only at those.
  struct Case {
    const char* anim;
    bool scale, alpha, position;
  };
  const Case cases[] = {{"Scale", true, false, false},
                        {"Alpha", false, true, false},
                        {"ScaleAndAlpha", true, true, false},
                        {"Position", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anim);
    // Each animation type starts from a fresh game. The same resource path gets different JSON
    // every time round, so the cached template is dropped too, or a case could run with the
    // animation of the one before.
    FreshGame();
    ll::ComponentRegistry::Add<WinA>("WinA");
    ll::ClearTemplateCache();
    res.Write("UI/Win_WinA",
              WindowJson("WinA", std::string(R"(, "openAnimType": ")") + c.anim + R"(", "closeAnimType": ")" + c.anim +
                                     R"(", "animTime": 0.3, "defaultPos": [0, -800, 0], "openPos": [0, 0, 0])"));
    // Stops scaled time. The animations can only advance if they run on unscaled time, as a window
    // over a paused game needs.
    ll::Clock::Main().SetTimeScale(0.f);
    g_hooks.clear();
    Mgr().OpenWindow<WinA>();
    BaseWindow* w = WinA::Instance();
    ll::Transform& tr = w->GetGameObject().GetTransform();
    EXPECT_EQ(g_hooks, (Hooks{"WinA.InitCtrl", "WinA.OnPreOpen", "WinA.InitMsg"}));
    EXPECT_TRUE(w->tweener.IsActive());
    // Half of the 0.3 s. The checks ask only for values strictly between both ends, so they do not
    // depend on the easing curve.
    ll::test::RunFor(0.15f);
    if (c.scale) {
      EXPECT_GT(tr.LocalScale().x, 0.f);
      EXPECT_LT(tr.LocalScale().x, 1.f);
    }
    if (c.alpha) {
      EXPECT_GT(w->canvasGroup->alpha, 0.f);
      EXPECT_LT(w->canvasGroup->alpha, 1.f);
    }
    if (c.position) {
      EXPECT_LT(tr.LocalPosition().y, 0.f);
      EXPECT_GT(tr.LocalPosition().y, -800.f);
    }
    EXPECT_EQ(g_hooks.size(), 3u);  // OnOpen waits for the end of the animation
    // 0.15 + 0.167 = 0.317 s in total, just past the 0.3 s animation.
    ll::test::RunFor(0.167f);
    EXPECT_EQ(g_hooks.back(), "WinA.OnOpen");
    EXPECT_FALSE(w->tweener.IsActive());
    // Checked for all four types: a property the animation does not move must rest at its open
    // value as well.
    EXPECT_FLOAT_EQ(tr.LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.f);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 0.f);
    Mgr().CloseWindow<WinA>();
    // The object has to stay active while the closing animation plays, since hiding it at once
    // would make the animation invisible.
    EXPECT_TRUE(w->GetGameObject().ActiveSelf());
    ll::test::RunFor(0.317f);
    EXPECT_EQ(g_hooks.back(), "WinA.OnClose");
    EXPECT_FALSE(w->GetGameObject().ActiveSelf());
    if (c.scale) {
      EXPECT_FLOAT_EQ(tr.LocalScale().x, 0.f);
    }
    if (c.alpha) {
      EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0.f);
    }
    if (c.position) {
      EXPECT_FLOAT_EQ(tr.LocalPosition().y, -800.f);
    }
  }
}

TEST_F(WindowMgrTest, CustomAnimationIsReportedAndEndsAtOnce) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "openAnimType": "Custom", "closeAnimType": "Custom")"));
  ll::LogCapture cap;
  Mgr().OpenWindow<WinA>();
  // No time passes between the call and this check. An animation type without an implementation
  // must still reach the final hook, or the window would hang half open.
  EXPECT_EQ(g_hooks.back(), "WinA.OnOpen");
  Mgr().CloseWindow<WinA>();
  EXPECT_EQ(g_hooks.back(), "WinA.OnClose");
  // One error for the open and one for the close.
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "未实现"));
}

TEST_F(WindowMgrTest, MasksArePooledAndSitDirectlyBelowTheirWindow) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "mask": true, "windowType": "Modal")"));
  res.Write("UI/Win_WinB", WindowJson("WinB", R"(, "mask": true, "windowType": "Modal")"));
  res.Write("UI/Win_WinC", WindowJson("WinC", R"(, "mask": true, "windowType": "Modal")"));
  res.Write("UI/Win_WinD", WindowJson("WinD", R"(, "windowType": "Modal")"));
  Mgr().OpenWindow<WinD>();
  Mgr().OpenWindow<WinA>();
  Mgr().OpenWindow<WinB>();
  ll::GameObject* layer = UIRootTwoD::Instance()->modalCanvas.get();
  // Lists the active children in drawing order. A mask waiting in the pool is hidden and therefore
  // left out.
  auto names = [&] {
    std::vector<std::string> v;
    for (auto& ch : layer->Children())
      if (ch->ActiveSelf()) v.push_back(ch->GetName());
    return v;
  };
  // D asked for no mask and has none. The other two masks come directly before their windows, so
  // B's mask also covers A.
  EXPECT_EQ(names(), (std::vector<std::string>{"Win_WinD", "Mask", "Win_WinA", "Mask", "Win_WinB"}));
  EXPECT_EQ(Mgr().MaskCount(), 2u);
  MaskItemView* maskOfA = WinA::Instance()->mask;
  ASSERT_TRUE(maskOfA);
  EXPECT_EQ(maskOfA->State, UIMaskState::Use);
  // A has no closing animation, so its mask goes back to the pool during this call: the state
  // becomes None and the window drops its pointer.
  Mgr().CloseWindow<WinA>();
  EXPECT_EQ(maskOfA->State, UIMaskState::None);
  EXPECT_FALSE(WinA::Instance()->mask);
  Mgr().OpenWindow<WinC>();
  // C receives the very object that A gave back, and the count stays at 2 instead of growing to 3.
  EXPECT_EQ(WinC::Instance()->mask, maskOfA);
  EXPECT_EQ(Mgr().MaskCount(), 2u);
  // The reused mask must also move: it lay below A and now has to sit above B, directly under C.
  EXPECT_EQ(names(), (std::vector<std::string>{"Win_WinD", "Mask", "Win_WinB", "Mask", "Win_WinC"}));
}

TEST_F(WindowMgrTest, WithoutAnimationOnOpenRunsBeforeTheMaskIsAdded) {
  ll::ComponentRegistry::Add<MaskProbe>("MaskProbe");
  res.Write("UI/Win_MaskProbe", WindowJson("MaskProbe", R"(, "mask": true)"));
  Mgr().OpenWindow<MaskProbe>();
  // An OnOpen override therefore cannot rely on the mask being there. It is set only by the time
  // OpenWindow returns, as the next check shows.
  EXPECT_EQ(g_hooks, Hooks{"MaskProbe.OnOpen.nomask"});
  EXPECT_TRUE(MaskProbe::Instance()->mask);
}

TEST_F(WindowMgrTest, ReopenDuringCloseAnimationLeavesNoMaskBehind) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "mask": true, "closeAnimType": "Scale")"));
  Mgr().OpenWindow<WinA>();
  // Kept to prove that the reopened window ends up with the same mask and not a second one.
  MaskItemView* first = WinA::Instance()->mask;
  Mgr().CloseWindow<WinA>();
  ll::test::RunFor(0.1f);
  Mgr().OpenWindow<WinA>();  // kills the close animation: OnClose never runs for it
  int shown = 0;
  for (auto& ch : UIRootTwoD::Instance()->normalCanvas->Children())
    if (ch->GetName() == "Mask" && ch->ActiveSelf()) ++shown;
  // One visible mask rules out both a leftover from the interrupted close and a reopened window
  // without any.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(WinA::Instance()->mask, first);
  EXPECT_EQ(Mgr().MaskCount(), 1u);
}

// A closing window no longer catches the pointer, nor does its mask: a press during the close
// animation falls through to what lies below (the world), and a reopen catches it again.
TEST_F(WindowMgrTest, AClosingWindowAndItsMaskLetThePointerThrough) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "mask": true, "closeAnimType": "Scale", "windowType": "Modal")"));
  Mgr().OpenWindow<WinA>();
  const glm::vec2 panel(375, 667), beside(40, 40);  // on the panel; on the mask only
  EXPECT_TRUE(ll::ui::Raycast(panel));
  EXPECT_TRUE(ll::ui::Raycast(beside));
  Mgr().CloseWindow<WinA>();
  ll::test::RunFor(0.1f);  // still shrinking (0.3 s)
  // Guards the two checks below: the panel is still well above zero size, so a miss at its centre
  // means that the window ignores the pointer, not that it has shrunk away.
  ASSERT_GT(WinA::Instance()->GetGameObject().GetTransform().LocalScale().x, 0.3f);
  EXPECT_FALSE(ll::ui::Raycast(panel)) << "the closing window took the press";
  EXPECT_FALSE(ll::ui::Raycast(beside)) << "the closing window's mask took the press";
  Mgr().OpenWindow<WinA>();
  // Pointer input must be back as soon as the window reopens, before another frame runs.
  EXPECT_TRUE(ll::ui::Raycast(panel));
  EXPECT_TRUE(ll::ui::Raycast(beside));
}

TEST_F(WindowMgrTest, CloseOnEmptyClosesThroughTheCloseButtonPath) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "closeOnEmpty": true, "windowType": "Modal")"));
  BaseWindow* w = WinA::Instance();
  ll::GameObject* empty = w->emptyClose.get();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetName(), "EmptyClose");
  // Index 0 puts the catcher behind the other children, so the panel gets a click first and only
  // clicks beside it reach the catcher.
  EXPECT_EQ(empty->GetSiblingIndex(), 0);
  Mgr().OpenWindow<WinA>();
  // a click on the panel (a control) does not close; a click beside it does
  ll::test::ClickObject(w->GetGameObject().Find("panel"));
  EXPECT_TRUE(w->hasOpen);
  // A click takes two events at the same point, the press here and the release on the next line.
  // (20, 20) lies near the corner, away from the panel.
  ll::ui::EventSystem::Main().Process(ll::PointerState{true, true, false, {20, 20}});
  ll::ui::EventSystem::Main().Process(ll::PointerState{false, false, true, {20, 20}});
  EXPECT_FALSE(w->hasOpen);
  EXPECT_EQ(g_hooks.back(), "WinA.OnClose");
  EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, MissingTemplateIsRememberedAsNone) {
  ll::LogCapture cap;
  // No template has been written yet, so this first lookup fails and its result is what the rest
  // of the test relies on.
  EXPECT_FALSE(Mgr().GetWindow("WinA"));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed UIPrb_Local from UI/Win_WinA"));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "无法获得窗口WinA资源！"));
  // the template appears later: the name stays without a window
  res.Write("UI/Win_WinA", WindowJson("WinA", ""));
  cap.Clear();
  // The earlier failure still decides: neither call picks up the new template, and no window is
  // created even through Instance(). A template has to exist before its window is first requested.
  Mgr().OpenWindow<WinA>();
  Mgr().CloseWindow("WinA");
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "open window fail window is null WinA"));
  EXPECT_FALSE(WinA::Instance());
  EXPECT_TRUE(g_hooks.empty());
}

TEST_F(WindowMgrTest, TemplateWithoutWindowComponentIsNotCreated) {
  // WindowInfo is present but the WinA component is not, so the template loads and instantiates
  // and fails only at the search for the window class.
  res.Write("UI/Win_WinA", R"({ "name": "x", "components": [ { "type": "WindowInfo" } ] })");
  ll::LogCapture cap;
  EXPECT_FALSE(Mgr().GetWindow("WinA"));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "预制上没有挂对应的脚本:WinA"));
  // Gives a deferred destroy one frame to take effect before the scene is searched.
  ll::RunFrame(0.016f);
  // Looks under the normal canvas and then at the scene root, so a rejected object left in either
  // place is noticed.
  EXPECT_FALSE(ll::Scene::Main().Find("UIRoot/normal/Win_WinA"));
  EXPECT_FALSE(ll::Scene::Main().FindRoot("Win_WinA"));
}

TEST_F(WindowMgrTest, SecondUIRootRemovesItself) {
  UIRootTwoD* first = UIRootTwoD::EnsureInstance();
  ASSERT_TRUE(first);
  ll::LogCapture cap;
  auto t = ll::LoadTemplate("UI/Prefab/UIRoot");
  ll::GameObject* dup = ll::Instantiate(*t);
  // Holds right after Instantiate, without a frame: the duplicate gives itself up as it is created
  // and the first root stays the instance.
  EXPECT_TRUE(dup->IsDestroyed());
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Info, " UIRoot2D Already Awaked !!! "));
  EXPECT_EQ(UIRootTwoD::Instance(), first);
  // The root is kept across scene loads, so the windows below it are kept with it.
  EXPECT_TRUE(first->GetGameObject().SurvivesSceneLoad());
}

TEST_F(WindowMgrTest, LayersAreDrawnInOrderAndTypesPlaceWindows) {
  res.Write("UI/Win_WinA", WindowJson("WinA", R"(, "windowType": "System")"));
  res.Write("UI/Win_WinB", WindowJson("WinB", R"(, "windowType": "Tips")"));
  Mgr().OpenWindow<WinA>();
  // The tips window is opened last on purpose. If opening order decided, it would cover the system
  // window.
  Mgr().OpenWindow<WinB>();
  UIRootTwoD* root = UIRootTwoD::Instance();
  EXPECT_EQ(WinA::Instance()->GetGameObject().Parent(), root->systemCanvas.get());
  EXPECT_EQ(WinB::Instance()->GetGameObject().Parent(), root->tipCanvas.get());
  // the system window covers the tips window
  ll::ui::UiHit hit = ll::ui::Raycast({375, 667});
  ASSERT_TRUE(hit);
  // The ray hits the panel image, since the window's own object has no graphic, so the window is
  // the parent of the hit object.
  EXPECT_EQ(hit.object->Parent(), &WinA::Instance()->GetGameObject());
}

}  // namespace
