// The base of the game's test fixtures: every test starts and ends on a fresh game
// (ll::ResetEverything), wired by WireGame (app/GameWiring.h: every component type registered,
// every call up the layers installed), on the reference screen (750 x 1334), at normal time and
// with stderr quiet (captures still see every line). Fixtures add what they need, such as a
// stretch of the start-up order (RunStartUpOrder in frame/Launch.h).
#pragma once
#include <gtest/gtest.h>

#include "app/GameWiring.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace ll::test {

class GameTest : public ::testing::Test {
 protected:
  // A fresh game for the test, then its own set-up. The reset leaves the input on the
  // reference screen, the clock at normal time and the logs as a fresh process has them.
  static void FreshGame() {
    ResetEverything();
    SetLogStderrEnabled(false);
    WireGame();
  }
  void SetUp() override { FreshGame(); }
  void TearDown() override { ResetEverything(); }
  // Runs `n` whole frames of `dt` seconds.
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) RunFrame(dt);
  }
};

}  // namespace ll::test
