/*
 * Exercises two kinds of singleton: a plain object built by the first Instance() call, and a
 * component that lives on a scene object. The small subclasses hold an int, so a rebuilt object or
 * a repeated awake shows up as a changed number. The last test runs a table of changes to shared
 * state, with a full reset between each change and its check.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/Singleton.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "sdkbundle/OrbLog.h"
#include "tests/platform/SceneFixture.h"

namespace {
class CounterMgr : public Singleton<CounterMgr> {
 public:
  int value{0};
};
class ProbeMgr : public SingletonComponent<ProbeMgr> {
 public:
  int awakes{0};

 protected:
  // The count belongs to the instance, so a first component that still reads 1 after a duplicate
  // appeared was not awakened again.
  void OnSingletonAwake() override { ++awakes; }
};
class SingletonTest : public ll::test::SceneFixture {};
}  // namespace

TEST_F(SingletonTest, PlainSingletonIsCreatedOnceAndResetForTests) {
  CounterMgr::Instance().value = 5;
  EXPECT_EQ(&CounterMgr::Instance(), &CounterMgr::Instance());
  EXPECT_EQ(CounterMgr::Instance().value, 5);
  ll::ResetEverything();
  // Has to be asked before the next Instance(), which builds a new object. The 0 read from that
  // object shows that the 5 went with the old one.
  EXPECT_FALSE(CounterMgr::HasInstance());
  EXPECT_EQ(CounterMgr::Instance().value, 0);
}

TEST_F(SingletonTest, ComponentSingletonIsCreatedOnAnObjectNamedAfterTheType) {
  ProbeMgr* p = ProbeMgr::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetGameObject().GetName(), "ProbeMgr");
  EXPECT_EQ(ProbeMgr::Instance(), p);
  EXPECT_EQ(p->awakes, 1);
}

TEST_F(SingletonTest, SecondComponentDestroysItselfWithAWarning) {
  ll::GameObject* a = ll::Scene::Main().CreateObject("A");
  auto* first = a->AddComponent<ProbeMgr>();
  ll::LogCapture log;
  ll::GameObject* b = ll::Scene::Main().CreateObject("B");
  b->AddComponent<ProbeMgr>();
  EXPECT_TRUE(log.Contains(ll::LogLevel::Warning, "has instance destory ProbeMgr"));
  // A zero-length frame is enough for the duplicate's object to be gone, so B is looked up only
  // after it.
  ll::RunFrame(0.f);
  EXPECT_EQ(ll::Scene::Main().FindRoot("B"), nullptr);
  EXPECT_EQ(ProbeMgr::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
}

namespace {
using OrbGames::Bundles::Internal::OrbLog;
using OrbGames::Bundles::Internal::OrbLogLevel;
}  // namespace

// Every piece of process-wide state is put back by the reset, so that a fixture needs no hand
// restores: each row changes one and checks it against a fresh process.
TEST_F(SingletonTest, ResetEverythingPutsBackEveryProcessWideState) {
  // The lambdas capture nothing, which lets them convert to plain function pointers; what names
  // the row in a failure.
  struct Row {
    const char* what;
    void (*change)();
    bool (*fresh)();
  };
  const Row rows[] = {
      {"clock",
       [] {
         ll::Clock::Main().SetTimeScale(0.25f);
         ll::Clock::Main().Advance(1.f);
       },
       [] { return ll::Clock::Main().TimeScale() == 1.f && ll::Clock::Main().Time() == 0.0; }},
      {"input",
       [] {
         ll::Input::Main().SetScreenSize({1080, 2400});
         ll::Input::Main().Feed(true, {5.f, 5.f});
         ll::Input::Main().BeginFrame();
       },
       [] { return ll::Input::Main().ScreenSize() == glm::ivec2(750, 1334) && !ll::Input::Main().Pointer().held; }},
      {"random stream", [] { ll::Random::Main().Seed(99); },
       [] {
         // A default-built generator is the reference. Comparing the next number as well as the
         // seed catches a stream that has the right seed but has already been drawn from.
         ll::Random fresh;
         return ll::Random::Main().SeedValue() == fresh.SeedValue() && ll::Random::Main().Next64() == fresh.Next64();
       }},
      {"date override",
       [] {
         ll::SetNowOverride(ll::DateTime{2001, 2, 3, 4, 5, 6});
       },
       [] { return ll::DateTime::NowLocal().year != 2001; }},
      {"SDK log",
       [] {
         OrbLog::Initialize(OrbLogLevel::ERROR);
         OrbLog::DisableLogs();
       },
       [] { return OrbLog::IsLogsEnabled() && OrbLog::Level() == OrbLogLevel::DEBUG; }},
      {"log state",
       [] {
         ll::SetLogStderrEnabled(false);
         ll::SetLogStderrMinLevel(ll::LogLevel::Error);
       },
       [] {
         // An info line reaches stderr only if both the switch and the minimum level are back, so
         // one line checks the two changes.
         testing::internal::CaptureStderr();
         ll::LogInfo("fresh log state");
         return testing::internal::GetCapturedStderr().find("info: fresh log state") != std::string::npos;
       }},
  };
  for (const Row& r : rows) {
    r.change();
    ll::ResetEverything();
    EXPECT_TRUE(r.fresh()) << r.what;
  }
}
