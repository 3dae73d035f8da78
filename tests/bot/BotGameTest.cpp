// The bot plays the real game headless, through the pointer only: in a few minutes it catches,
// sells and buys; a run it recorded with frame steps that vary like a window's replays to the
// same store, byte for byte; different bot seeds play differently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "tests/GameTest.h"

using namespace ll;
using namespace ll::app;

namespace {
class BotGame : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLogStderrEnabled(std::getenv("LL_TEST_LOG") != nullptr);
  }
  void TearDown() override {
    if (m_session) m_session->Finish();
    m_session.reset();
    GameTest::TearDown();
  }
  // A bot game: the bot's seed and the game's.
  static Options BotRun(uint64_t botSeed, uint64_t seed) {
    Options o;
    o.bot = true;
    o.botSeed = botSeed;
    o.seed = seed;
    return o;
  }
  void Boot(Options o) {
    ResetEverything();
    o.headless = true;
    o.prefsPath = ":memory:";
    o.seedGiven = true;
    m_session = std::make_unique<GameSession>();
    ASSERT_FALSE(m_session->Boot(o).has_value());
  }
  // Plays `seconds` of game time in steps from `step` (the same step every frame when null).
  void Play(float seconds, const std::function<float()>& step = nullptr) {
    for (float t = 0.f; t < seconds;) {
      const float dt = step ? step() : 1.f / 60.f;
      m_session->Step(dt);
      t += dt;
    }
  }
  int Key(const char* key, int fallback) { return Prefs::Current().GetInt(key, fallback); }
  // The store as --dump-prefs prints it, and the session ended.
  std::string EndAndDump() {
    std::string dump = DumpPrefs();
    m_session->Finish();
    m_session.reset();
    return dump;
  }
  std::unique_ptr<GameSession> m_session;
};
}  // namespace

TEST_F(BotGame, InAFewMinutesItCatchesSellsAndBuys) {
  Boot(BotRun(3, 11));
  Play(240.f);
  const bot::BotStats& s = m_session->Bot()->Stats();
  EXPECT_GT(s.catches, 10);
  EXPECT_GE(s.firstCatch, 0.0);
  EXPECT_LT(s.firstCatch, 15.0) << "the first catch comes quickly";
  EXPECT_GE(s.sales, 2);
  EXPECT_GE(s.purchases, 1);
  // What the store says: animals sold, money paid, levels bought, a grade reached.
  int sold = 0;
  for (const char* k : {"Rabbit_Count", "Fox_Count", "Cat_Count", "Donkey_Count", "Beaver_Count", "Cow_Count"})
    sold += Key(k, 0);
  EXPECT_GT(sold, 10);
  const int levels =
      Key("CatchPower", 1) + Key("Capacity", 1) + Key("MoveSpeed", 1) + Key("CatchRange", 1) + Key("Rope", 1) - 5;
  EXPECT_GE(levels, 1) << "an upgrade was bought";
  EXPECT_GE(Key("Grade", 1), 2);
  EXPECT_FALSE(s.doorTimes.empty()) << "the first door opened and the bot saw it";
  // Every second is put down to one activity.
  double sum = 0.0;
  for (double t : s.seconds) sum += t;
  EXPECT_NEAR(sum, s.time, 1e-6);
  EXPECT_GT(s.seconds[static_cast<size_t>(bot::Activity::Driving)], 5.0);
  EXPECT_GT(s.seconds[static_cast<size_t>(bot::Activity::Catching)], 5.0);
}

// The bot plays alike at every frame step a window may have: after its first sale it keeps
// catching and selling (at small steps it used to stand by a herd that its zone no longer
// saw), needs no watchdog recovery (the gift's video used to leave its press on the ad), and
// reaches the first two doors at about the same time.
TEST_F(BotGame, ItKeepsCatchingAndSellingAtEveryFrameStep) {
  struct Step {
    const char* name;
    float dt;
  };
  const Step steps[] = {{"1/120 s", 1.f / 120.f}, {"1/60 s", 1.f / 60.f}, {"1/30 s", 1.f / 30.f}};
  std::vector<std::vector<double>> doors;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    Boot(BotRun(1, 1));
    Play(420.f, [&] { return st.dt; });
    const bot::BotStats s = m_session->Bot()->Stats();
    EXPECT_GE(s.catches, 60);
    EXPECT_GE(s.sales, 4) << "it sells again and again after the first sale";
    EXPECT_EQ(s.recoveries, 0) << "nothing it should need the watchdog for";
    EXPECT_GE(s.doorTimes.size(), 2u);
    doors.push_back(s.doorTimes);
    m_session->Finish();
    m_session.reset();
    ResetEverything();
  }
  for (size_t d = 0; d < 2; ++d) {
    double lo = 1e9, hi = 0.0;
    for (const auto& times : doors) {
      if (times.size() <= d) continue;
      lo = std::min(lo, times[d]);
      hi = std::max(hi, times[d]);
    }
    // One seed's door times also move with the draws of its catches; the figure for many bots
    // (tools/balance at each step) is within 10 %.
    EXPECT_LE(hi, lo * 1.15) << "door " << d << ": " << lo << " s to " << hi << " s";
  }
}

TEST_F(BotGame, ARecordedRunReplaysToTheSameStore) {
  const std::string path = ::testing::TempDir() + "/bot_record_" + std::to_string(::getpid()) + ".txt";
  std::string recorded, replayed;
  int64_t frames = 0;
  {
    Options o = BotRun(5, 21);
    o.record = path;
    Boot(o);
    // Steps that wander like a window's real time.
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> d(1.f / 90.f, 1.f / 30.f);
    Play(150.f, [&] { return d(rng); });
    frames = m_session->Frame();
    recorded = EndAndDump();
    ResetEverything();
  }
  {
    Options o;
    o.seed = 21;
    o.inputFile = path;
    o.dt = 1.f / 60.f;  // overridden by the script's steps
    Boot(o);
    for (int64_t f = 0; f < frames; ++f) m_session->Step(1.f / 60.f);
    replayed = EndAndDump();
  }
  ASSERT_NE(recorded.find("CatchPower"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("Gold\tint\t"), std::string::npos);
  EXPECT_EQ(recorded, replayed);
  std::remove(path.c_str());
}

TEST_F(BotGame, BotSeedsPlayDifferently) {
  std::string a, b;
  for (uint64_t seed : {1u, 2u}) {
    Boot(BotRun(seed, 9));
    Play(90.f);
    (seed == 1 ? a : b) = EndAndDump();
    ResetEverything();
  }
  EXPECT_NE(a, b);
}

// A wall the bot cannot see (it reads no obstacle among the animals' objects) across the way
// from the town's gate into the first area: it gets stuck on it, remembers it, and finds its
// way round.
TEST_F(BotGame, AWallItCannotSeeIsBumpedIntoRememberedAndDrivenRound) {
  Boot(BotRun(3, 11));
  m_session->Step(1.f / 60.f);
  GameObject* areas = Scene::Main().Find("Level/Areas");
  ASSERT_NE(areas, nullptr);
  GameObject* wall = Scene::Main().CreateObject("HiddenWall", areas);
  wall->GetTransform().SetPosition({0.f, 0.f, 20.f});
  auto* box = wall->AddComponent<BoxCollider>();
  box->SetSize({10.f, 3.f, 1.f});
  box->SetCenter({0.f, 1.5f, 0.f});
  Play(180.f);
  const bot::BotStats& s = m_session->Bot()->Stats();
  EXPECT_GE(s.recoveries, 1) << "the watchdog noticed the vehicle was not moving";
  EXPECT_GT(s.catches, 5) << "and the bot got round the wall to the animals";
  EXPECT_GE(s.sales, 1) << "and back to the sell site";
}
