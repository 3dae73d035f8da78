// GameRun: the real game in process (app/Runner.h GameSession, headless, a throwaway store),
// with a pointer that tests steer like a finger: a press, then a drag from the press point
// along the wanted world direction (screen right is world +X, screen up is world +Z).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "world/BGMgr.h"
#include "world/PlayerMgr.h"

namespace ll::test {

class GameRun : public ::testing::Test {
 public:
  // Where the sell site stands (world x, z): driving there sells.
  static glm::vec2 SellSpot() {
    const glm::vec3 p = BGMgr::Instance().GetSellShopPos();
    return {p.x, p.z};
  }

 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override { SetLogStderrEnabled(std::getenv("LL_TEST_LOG") != nullptr); }
  void TearDown() override {
    if (m_session) m_session->Finish();
    m_session.reset();
    ResetEverything();
  }

  // Boots the game with `sets` written into the store first (KEY=VALUE, as --set).
  void Boot(std::vector<std::pair<std::string, std::string>> sets = {}, uint64_t seed = 7) {
    ResetEverything();
    app::Options o;
    o.headless = true;
    o.prefsPath = ":memory:";
    o.seed = seed;
    o.seedGiven = true;
    o.sets = std::move(sets);
    m_session = std::make_unique<app::GameSession>();
    ASSERT_FALSE(m_session->Boot(o).has_value());
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Step() {
    Input::Main().Feed(m_pressed, m_pointer);
    m_session->Step(kDt);
  }
  // Runs frames until `done` or `maxSeconds` of game time; true when `done` came.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // The finger goes down at the middle of the lower screen half (one frame).
  void Press() {
    m_pressed = true;
    m_press = glm::vec2(375.f, 400.f);
    m_pointer = m_press;
    Step();
  }
  void Release() { m_pressed = false; }
  // Holds the finger dragged from the press point towards world direction (dx, dz).
  void DragToward(glm::vec2 worldDir) {
    const float len = glm::length(worldDir);
    if (len > 1e-4f) m_pointer = m_press + worldDir / len * 150.f;
  }
  // Drives towards `target` (world x, z) until within `near` or `maxSeconds`; releases after.
  bool DriveTo(glm::vec2 target, float near, float maxSeconds) {
    Press();
    const bool ok = RunUntil(
        [&] {
          const glm::vec3 p = PlayerMgr::Instance().GetPos();
          const glm::vec2 d = target - glm::vec2(p.x, p.z);
          DragToward(d);
          return glm::length(d) <= near;
        },
        maxSeconds);
    Release();
    Step();
    return ok;
  }

  std::unique_ptr<app::GameSession> m_session;
  bool m_pressed{false};
  glm::vec2 m_press{0.f};
  glm::vec2 m_pointer{0.f};
};

}  // namespace ll::test
