// The base of the engine's scene test fixtures: every test starts and ends on an empty scene
// with nothing registered (ll::ResetEverything) and normal time. Needs the scene module only,
// so any platform module's tests may use it; the game's fixtures use tests/GameTest.h.
#pragma once
#include <gtest/gtest.h>

#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace ll::test {

class SceneFixture : public ::testing::Test {
 protected:
  // The reset gives the clock back at normal time, with the rest of the process state.
  void SetUp() override { ResetEverything(); }
  void TearDown() override { ResetEverything(); }
  // Runs `n` whole frames of `dt` seconds.
  static void RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) RunFrame(dt);
  }
};

}  // namespace ll::test
