// Helpers of the economy tests: a fixture with a fresh game and quiet logs, a recorder of bus
// messages, the shipped tables, the economy's start-up order and a real store file that a
// second game start opens again.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FarmMgr.h"
#include "economy/GradeMgr.h"
#include "economy/LevelMgr.h"
#include "economy/ScoreMgr.h"
#include "economy/ShopMgr.h"
#include "economy/SignMgr.h"
#include "economy/TaskMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/EconomyTypes.h"
#include "frame/Launch.h"
#include "frame/LocalSave.h"
#include "frame/RefAnimal.h"
#include "frame/RefDataMgr.h"
#include "frame/RefShop.h"
#include "frame/RefSign.h"
#include "frame/RefTask.h"
#include "frame/Send.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"
#include "tests/platform/prefs/PrefsTestUtil.h"
#include "world/AnimalMgr.h"

namespace econtest {

// One delivered message: its type and its payload as texts ("7", "1.5", "Gold", "SignInDay").
struct Msg {
  SendType type;
  std::vector<std::string> args;
  bool operator==(const Msg&) const = default;
};

inline std::string BoxText(const Box& b) {
  if (b.IsInt()) return ll::ToText(b.As<int32_t>());
  if (b.IsFloat()) return ll::ToText(b.As<float>());
  if (b.IsEnum<UIInfoType>()) {
    static const char* names[] = {"Gold", "Fur", "Diamond", "Capacity", "EXP"};
    const int v = static_cast<int>(b.As<UIInfoType>());
    return v >= 0 && v < 5 ? names[v] : "UIInfoType?";
  }
  if (b.IsEnum<PayType>()) return EnumToString(b.As<PayType>());
  if (b.IsEnum<TaskType>()) return EnumToString(b.As<TaskType>());
  return "?";
}

// Records every message of the given types, in delivery order.
class Recorder {
 public:
  explicit Recorder(std::vector<SendType> types) {
    for (SendType t : types) {
      m_taps.push_back(std::make_unique<Tap>(Tap{t, this}));
      Send::RegisterMsg(t, BroadcastCallBack::Bind<&Tap::On>(m_taps.back().get()));
    }
  }
  ~Recorder() {
    for (auto& t : m_taps) Send::UnregisterMsg(t->type, BroadcastCallBack::Bind<&Tap::On>(t.get()));
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  const std::vector<Msg>& Msgs() const { return m_msgs; }
  void Clear() { m_msgs.clear(); }
  int Count(SendType t) const {
    int n = 0;
    for (const Msg& m : m_msgs) n += m.type == t;
    return n;
  }

 private:
  struct Tap {
    SendType type;
    Recorder* rec;
    void On(MsgArgs a) {
      Msg m{type, {}};
      for (const Box& b : a) m.args.push_back(BoxText(b));
      rec->m_msgs.push_back(std::move(m));
    }
  };
  std::vector<std::unique_ptr<Tap>> m_taps;
  std::vector<Msg> m_msgs;
};

// Points the resources folder somewhere else while it lives.
class RootGuard {
 public:
  explicit RootGuard(const std::string& root) : m_old(ll::res::Root()) { ll::res::SetRoot(root); }
  ~RootGuard() { ll::res::SetRoot(m_old); }
  RootGuard(const RootGuard&) = delete;
  RootGuard& operator=(const RootGuard&) = delete;

 private:
  std::string m_old;
};

// Loads the fixture sign-in and task tables (tests/fixtures/tables).
inline void LoadFixtureSignAndTask() {
  RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables");
  RefDataMgr::LoadGeneric(RefSign::cacheMap);
  RefDataMgr::LoadGeneric(RefTask::cacheMap);
}

// The economy's part of a game start: the shipped tables, then every economy manager's Init
// in the start-up order, from the grade to the level (object pool, world and player belong to others).
inline void StartEconomy() {
  {
    RootGuard root(LL_TEST_RESOURCES);
    RefDataMgr::Instance().InitBasic();
  }
  RunStartUpOrder(StartUpStep::Grade, StartUpStep::Level);
}

// A fresh game for every test, quiet logs and the real clock's date fixed.
class EconomyTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    WireGame();
    ll::SetLogStderrEnabled(false);
    ll::SetNowOverride(ll::DateTime{2026, 3, 4, 15, 30, 0});
  }
  void TearDown() override {
    ll::SetNowOverride(std::nullopt);
    ll::SetLogStderrEnabled(true);
    SceneFixture::TearDown();
  }
  ll::LogCapture log;
};

}  // namespace econtest
