// A fresh game for world tests: a throwaway store (values written before the managers start),
// every component type registered, the shipped tables and the managers the world reads,
// started in the game's order. The frame runs through ll::RunFrame like the game's loop.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameWiring.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/Launch.h"
#include "frame/LocalAssetMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Frame.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"
#include "world/AnimalMgr.h"
#include "world/PlayerMgr.h"
#include "world/PlayerProxy.h"
#include "world/WorldLayers.h"

namespace worldtest {

class WorldTest : public ll::test::SceneFixture {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
    ll::Random::Main().Seed(11);
    WireGame();
  }

  // Writes integer keys, then starts the tables and the managers the world relies on.
  void StartEconomy(const std::vector<std::pair<std::string, int>>& ints = {}) {
    for (const auto& [k, v] : ints) ll::Prefs::Current().SetInt(k, v);
    RefDataMgr::Instance().InitBasic();
    RunStartUpOrder(StartUpStep::Grade, StartUpStep::Animal);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ll::RunFrame(kDt);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  // A copy of the object template at `path` ("Prefab/..."), or nullptr.
  static ll::GameObject* Spawn(const std::string& path, const glm::vec3& at, ll::GameObject* parent = nullptr) {
    auto tpl = ll::LoadTemplate(path);
    if (!tpl) return nullptr;
    ll::GameObject* go = ll::Instantiate(*tpl, parent);
    if (go) go->GetTransform().SetPosition(at);
    return go;
  }
  // The economy, a floor, the world's physics layers and the vehicle at the origin, settled.
  void StartVehicle(const std::vector<std::pair<std::string, int>>& ints = {}) {
    StartEconomy(ints);
    SetupWorldLayers();
    Floor();
    PlayerMgr::Instance().InitPlayer();
    ASSERT_NE(PlayerMgr::Instance().proxy.get(), nullptr);
    Frames(30);
  }
  static PlayerProxy* Proxy() { return PlayerMgr::Instance().proxy.get(); }
  static ll::GameObject& Vehicle() { return *PlayerMgr::Instance().playerGO.get(); }

  // A flat static floor whose top is y = 0.
  static ll::GameObject* Floor() {
    ll::GameObject* go = ll::Scene::Main().CreateObject("Floor");
    go->GetTransform().SetPosition(glm::vec3(0.f, -0.5f, 0.f));
    go->AddComponent<ll::BoxCollider>()->SetSize(glm::vec3(400.f, 1.f, 400.f));
    return go;
  }
};

}  // namespace worldtest
