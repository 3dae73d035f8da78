// The wiring of the top: every call up the layers is installed, and Launch keeps the start-up
// order while the top says what each step does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameWiring.h"
#include "economy/BattleMgr.h"
#include "frame/GameStateMgr.h"
#include "frame/Hook.h"
#include "frame/Launch.h"
#include "tests/GameTest.h"
#include "windows/WorldLink.h"

namespace {

class GameWiringTest : public ll::test::GameTest {};

TEST_F(GameWiringTest, EveryHookIsInstalled) {
  // The list is kept by hand: a hook is checked here only if it has a row. The name travels beside
  // the result of Installed(), so a failure says which hook has nothing behind it. EXPECT lets the
  // loop go on, and one run names all the hooks that are not installed.
  const std::vector<std::pair<const char*, bool>> hooks = {
      {"LaunchHooks::startUpStep", LaunchHooks::startUpStep.Installed()},
      {"LaunchHooks::playerUpdate", LaunchHooks::playerUpdate.Installed()},
      {"LaunchHooks::farmUpdate", LaunchHooks::farmUpdate.Installed()},
      {"LaunchHooks::giftUpdate", LaunchHooks::giftUpdate.Installed()},
      {"LaunchHooks::cameraLateUpdate", LaunchHooks::cameraLateUpdate.Installed()},
      {"LaunchHooks::clearMsg", LaunchHooks::clearMsg.Installed()},
      {"LaunchHooks::gameStarted", LaunchHooks::gameStarted.Installed()},
      {"GameStateHooks::closeGroupWindow", GameStateHooks::closeGroupWindow.Installed()},
      {"GameStateHooks::openStateWindow", GameStateHooks::openStateWindow.Installed()},
      {"GameStateHooks::startBattle", GameStateHooks::startBattle.Installed()},
      {"GiftHooks::enableGift", GiftHooks::enableGift.Installed()},
      {"GiftHooks::refreshGiftFill", GiftHooks::refreshGiftFill.Installed()},
      {"WorldLink::setPlayerCanCtrl", WorldLink::setPlayerCanCtrl.Installed()},
      {"WorldLink::playerCanCtrl", WorldLink::playerCanCtrl.Installed()},
      {"WorldLink::cameraEuler", WorldLink::cameraEuler.Installed()},
  };
  for (const auto& [name, installed] : hooks) EXPECT_TRUE(installed) << name;
}

// The recorder lambda captures nothing and reaches its list through this function. The static
// outlives the call, so the list is cleared before each walk.
std::vector<StartUpStep>& Ran() {
  static std::vector<StartUpStep> ran;
  return ran;
}

TEST_F(GameWiringTest, StartUpOrderWalksTheStepsItIsGivenInOrder) {
  // Install returns what was wired before. While the recorder is in place the walk only notes the
  // steps and the wired start-up work does not run.
  auto wired = LaunchHooks::startUpStep.Install([](StartUpStep s) { Ran().push_back(s); });
  Ran().clear();
  // Both ends are included: Capacity to Farm gives five steps.
  RunStartUpOrder(StartUpStep::Capacity, StartUpStep::Farm);
  EXPECT_EQ(Ran(), (std::vector<StartUpStep>{StartUpStep::Capacity, StartUpStep::Currency, StartUpStep::Score,
                                             StartUpStep::Shop, StartUpStep::Farm}));
  Ran().clear();
  // Without arguments the walk covers the whole enum, and step i must have the value i.
  RunStartUpOrder();
  ASSERT_EQ(Ran().size(), kStartUpStepCount);
  for (size_t i = 0; i < kStartUpStepCount; ++i) EXPECT_EQ(Ran()[i], static_cast<StartUpStep>(i));
  // The hook is shared by the whole process, so the real wiring goes back for the tests that
  // follow.
  LaunchHooks::startUpStep.Install(wired);
}

TEST(HookTest, AnEmptyHookDoesNothingAndInstallGivesBackTheOldOne) {
  // A local hook keeps this test away from the game's wiring. With the argument 5 it gives 0 while
  // empty, 10 when doubling, 6 when adding one, and 10 again once the old function is back.
  ll::Hook<int(int)> hook;
  EXPECT_FALSE(hook.Installed());
  EXPECT_EQ(hook(5), 0);
  EXPECT_EQ(hook.Install([](int v) { return v * 2; }), nullptr);
  EXPECT_EQ(hook(5), 10);
  auto old = hook.Install([](int v) { return v + 1; });
  EXPECT_EQ(hook(5), 6);
  hook.Install(old);
  EXPECT_EQ(hook(5), 10);
}

}  // namespace
