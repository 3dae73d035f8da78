// Helpers of the economy tests: a fixture with a fresh game and quiet logs, a recorder of bus
// messages, the shipped tables, the economy's start-up order and a real store file that a
// second game start opens again.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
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

// A payload's fields as texts, in their order.
inline std::string Text(int32_t v) { return ll::ToText(v); }
inline std::string Text(float v) { return ll::ToText(v); }
inline std::string Text(UIInfoType t) {
  static const char* names[] = {"Gold", "Fur", "Diamond", "Capacity", "EXP"};
  const int v = static_cast<int>(t);
  return v >= 0 && v < 5 ? names[v] : "UIInfoType?";
}
inline std::string Text(PayType t) { return EnumToString(t); }
inline std::string Text(TaskType t) { return EnumToString(t); }
template <typename... F>
std::vector<std::string> Texts(const F&... fields) {
  return {Text(fields)...};
}
inline std::vector<std::string> Fields(const msg::Empty&) { return {}; }
inline std::vector<std::string> Fields(const msg::TimeUpdate& p) { return Texts(p.time); }
inline std::vector<std::string> Fields(const msg::LoadingProgress& p) { return Texts(p.progress); }
inline std::vector<std::string> Fields(const msg::GradeChange& p) { return Texts(p.grade); }
inline std::vector<std::string> Fields(const msg::ValueChange& p) { return Texts(p.oldValue, p.newValue, p.type); }
inline std::vector<std::string> Fields(const msg::ExpChange& p) {
  return Texts(p.oldValue, p.newValue, p.type, p.needExp);
}
inline std::vector<std::string> Fields(const msg::ScoreChange& p) { return Texts(p.delta, p.score); }
inline std::vector<std::string> Fields(const msg::SignDayChange& p) { return Texts(p.signDay); }
inline std::vector<std::string> Fields(const msg::TaskComplete& p) { return Texts(p.taskId); }
inline std::vector<std::string> Fields(const msg::TaskValueChange& p) { return Texts(p.type); }
inline std::vector<std::string> Fields(const msg::ExpAdd& p) { return Texts(p.exp); }
inline std::vector<std::string> Fields(const msg::GoldAdd& p) { return Texts(p.type, p.amount); }
inline std::vector<std::string> Fields(const msg::FarmRate& p) { return Texts(p.rate); }
inline std::vector<std::string> Fields(const msg::RefreshNowGold& p) { return Texts(p.nowGold); }
inline std::vector<std::string> Fields(const msg::OffsetGoldChange& p) { return Texts(p.oldValue, p.newValue); }

// Records every message of the given types, in delivery order.
class Recorder {
 public:
  explicit Recorder(std::vector<SendType> types) : m_types(std::move(types)) {
    for (SendType t : m_types) ForKind(t, [this]<SendType K>() { Send::RegisterMsg<K, &Recorder::On<K>>(this); });
  }
  ~Recorder() {
    for (SendType t : m_types) ForKind(t, [this]<SendType K>() { Send::UnregisterMsg<K, &Recorder::On<K>>(this); });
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
  template <SendType K>
  void On(const Payload<K>& p) {
    m_msgs.push_back(Msg{K, Fields(p)});
  }
  // Calls f.operator()<K>() for the kind K whose value is `t`.
  template <typename F>
  static void ForKind(SendType t, F&& f) {
    const bool known = [&]<int32_t... I>(std::integer_sequence<int32_t, I...>) {
      return (
          (static_cast<int32_t>(t) == I + 1 ? (f.template operator()<static_cast<SendType>(I + 1)>(), true) : false) ||
          ...);
    }
    (std::make_integer_sequence<int32_t, kSendTypeCount>{});
    EXPECT_TRUE(known) << "no SendType " << static_cast<int32_t>(t);
  }

  std::vector<SendType> m_types;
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
  ll::LogCapture log;
};

}  // namespace econtest
