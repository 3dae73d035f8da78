#include <gtest/gtest.h>

#include "frame/Singleton.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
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
  void OnSingletonAwake() override { ++awakes; }
};
class SingletonTest : public ll::test::SceneFixture {};
}  // namespace

TEST_F(SingletonTest, PlainSingletonIsCreatedOnceAndResetForTests) {
  CounterMgr::Instance().value = 5;
  EXPECT_EQ(&CounterMgr::Instance(), &CounterMgr::Instance());
  EXPECT_EQ(CounterMgr::Instance().value, 5);
  ll::ResetEverything();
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
  ll::RunFrame(0.f);
  EXPECT_EQ(ll::Scene::Main().FindRoot("B"), nullptr);
  EXPECT_EQ(ProbeMgr::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
}
