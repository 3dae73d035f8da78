#include "world/CatchRangeProxy.h"

#include <algorithm>

#include "economy/CapacityMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/EMath.h"
#include "frame/LocalAssetMgr.h"
#include "frame/RefAnimal.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "world/AnimalMgr.h"
#include "world/AnimalProxy.h"
#include "world/CameraMgr.h"
#include "world/DoorProxy.h"
#include "world/PlayerMgr.h"
#include "world/RopeProxy.h"

namespace {
constexpr float kThrowSeconds = 0.5f;
constexpr float kThrowHeight = 1.f;

int RopeLevel() { return UpgradeMgr::Instance().Rope(); }
}  // namespace

// Rank 2 with power 2 gives 2 + 3 - 1 = 4. Rank 1 with power 10 would give -1 and is raised to
// 0.5, so high power can't produce a zero or negative time.
float CatchTimeFor(int rank, float power) { return std::max(static_cast<float>(rank) + 3.f - 0.5f * power, 0.5f); }

void CatchRangeProxy::Awake() {
  inCount = 0;
  catchList.clear();
  targetRopeDic.clear();
  CapacityMgr& cap = CapacityMgr::Instance();
  isFull = cap.MaxCapacity() == cap.CurCapacity();
}

void CatchRangeProxy::Update() { GetTransform().SetLocalPosition(glm::vec3(0.f)); }

void CatchRangeProxy::ShowIndicator(bool show) {
  if (ll::GameObject* indicator = GetGameObject().GetChild(0)) indicator->SetActive(show);
}

// Null has two meanings: the animal has no entry, or it has one whose rope object is gone.
// AnimalExit looks for the entry separately because of this.
RopeProxy* CatchRangeProxy::RopeOf(const ll::GameObject& animal) const {
  for (const auto& [a, rope] : targetRopeDic)
    if (a.get() == &animal) return rope.get();
  return nullptr;
}

void CatchRangeProxy::RecountRopes() { canAddRope = static_cast<int>(targetRopeDic.size()) < RopeLevel(); }

void CatchRangeProxy::EraseEntry(const ll::GameObject& animal) {
  // Entries whose animal is gone are dropped on the way: they can never be matched again.
  std::erase_if(targetRopeDic, [&](const auto& e) {
    ll::GameObject* a = e.first.get();
    return a == nullptr || a == &animal;
  });
  RecountRopes();
}

// ---- the zone's triggers ----

void CatchRangeProxy::OnTriggerEnter(ll::GameObject& other) {
  if (other.CompareTag("Animal")) {
    if (auto* proxy = other.GetComponent<AnimalProxy>()) AnimalEnter(other, *proxy);
  } else if (other.CompareTag("Door")) {
    if (auto* door = other.GetComponent<DoorProxy>()) door->EnableDoorWindow(true);
  }
}

void CatchRangeProxy::OnTriggerExit(ll::GameObject& other) {
  if (other.CompareTag("Animal")) {
    if (auto* proxy = other.GetComponent<AnimalProxy>()) AnimalExit(other, *proxy);
  } else if (other.CompareTag("Door")) {
    if (auto* door = other.GetComponent<DoorProxy>()) door->EnableDoorWindow(false);
  }
}

void CatchRangeProxy::AnimalEnter(ll::GameObject& animal, AnimalProxy& proxy) {
  // An animal already flying to the vehicle along a rope (it left the zone and came back on
  // its arc) is caught by that pull; a second rope thrown at it would be left hanging.
  if (isFull || proxy.isIn || proxy.Pulled()) return;
  ++inCount;
  ShowIndicator(true);
  proxy.isIn = true;
  catchList.emplace_back(&animal);
  if (static_cast<int>(targetRopeDic.size()) < RopeLevel()) TryCatchAnimal();
}

void CatchRangeProxy::AnimalExit(ll::GameObject& animal, AnimalProxy& proxy) {
  if (isFull || !proxy.isIn) return;
  proxy.isIn = false;
  --inCount;
  if (ll::GameObject* ring = proxy.ring.get()) ring->SetActive(false);
  std::erase_if(catchList, [&](const auto& r) { return r.get() == &animal || r.get() == nullptr; });

  RopeProxy* rope = RopeOf(animal);
  const bool hadEntry =
      std::any_of(targetRopeDic.begin(), targetRopeDic.end(), [&](const auto& e) { return e.first.get() == &animal; });
  if (inCount <= 0 && !targetRopeDic.empty()) {
    if (rope) rope->canCatchCount = false;
    ShowIndicator(false);
  }
  if (!hadEntry) return;
  if (rope) {
    rope->canFollow = false;
    ll::Scene::Main().Destroy(&rope->GetGameObject());
  }
  proxy.EnableRate(false);
  proxy.isCatching = false;
  EraseEntry(animal);
  if (!catchList.empty()) TryCatchAnimal();
}

// ---- ropes ----

ll::GameObject* CatchRangeProxy::GetRandomTarget() const {
  // The list can still hold references to destroyed animals. They are filtered out before the
  // draw, so a dead entry is never picked while a living animal waits.
  std::vector<ll::GameObject*> alive;
  alive.reserve(catchList.size());
  for (const auto& r : catchList)
    if (ll::GameObject* a = r.get()) alive.push_back(a);
  if (alive.empty()) return nullptr;
  return alive[static_cast<size_t>(ll::Random::Main().Range(0, static_cast<int>(alive.size())))];
}

void CatchRangeProxy::TryCatchAnimal() {
  CapacityMgr& cap = CapacityMgr::Instance();
  if (cap.CurCapacity() >= cap.MaxCapacity() || !canAddRope) return;
  const int n = GetCatchListCount();
  const int ropes = RopeLevel();
  // An upper bound, not the number of free ropes. With 3 ropes, 2 of them out and 5 animals
  // waiting, times is 3: the first pass uses the last rope and turns canAddRope off, and the other
  // two return from SetTarget at once.
  const int times = n < ropes ? n : ropes;
  for (int i = 0; i < times; ++i) {
    ll::GameObject* animal = GetRandomTarget();
    if (!animal) break;
    SetTarget(*animal);
  }
}

void CatchRangeProxy::SetTarget(ll::GameObject& animal) {
  if (!canAddRope) return;
  auto* proxy = animal.GetComponent<AnimalProxy>();
  if (!proxy) return;  // not an animal of a herd: no rope for it
  const AnimalItemInfo* info = AnimalMgr::Instance().GetItemInfoByType(proxy->animalType);
  if (!info || !info->refAnimal) return;  // the catalogue logged the missing species
  auto tpl = LocalAssetMgr::Instance().Load_Template("Rope");
  ll::GameObject* catchPoint = PlayerMgr::Instance().GetCatchPoint();
  if (!tpl || !catchPoint) return;
  const glm::vec3 start = catchPoint->GetTransform().Position();
  ll::GameObject* ropeGO = ll::Instantiate(*tpl, nullptr, start);
  RopeProxy* rope = ropeGO ? ropeGO->GetComponent<RopeProxy>() : nullptr;
  if (!rope) {
    if (ropeGO) ll::Scene::Main().Destroy(ropeGO);
    return;
  }
  rope->SetTarget(animal);
  rope->followTarget = &animal;

  targetRopeDic.emplace_back(&animal, rope);
  RecountRopes();
  std::erase_if(catchList, [&](const auto& r) { return r.get() == &animal || r.get() == nullptr; });

  rope->SetCatchTimer(CatchTimeFor(info->refAnimal->Rank, UpgradeMgr::Instance().m_finCatchPower));
  rope->SetTargetAnimal(info);
  ThrowRope(*rope, animal);
}

void CatchRangeProxy::ThrowRope(RopeProxy& rope, ll::GameObject& animal) {
  // The throw belongs to the rope: destroying the rope (its animal left at once) ends it silently.
  ll::Ref<RopeProxy> ropeRef(&rope);
  ll::Ref<ll::GameObject> animalRef(&animal);
  ll::Tween::Float(&rope.GetGameObject(), 0.f, 1.f, kThrowSeconds,
                   [ropeRef, animalRef](float v) {
                     RopeProxy* r = ropeRef.get();
                     ll::GameObject* a = animalRef.get();
                     if (!r || !a) return;
                     ll::Transform& t = r->GetTransform();
                     t.SetPosition(EMath::Parabola(t.Position(), a->GetTransform().Position(), kThrowHeight, v));
                   })
      .SetEase(ll::Ease::Linear)
      .OnComplete([ropeRef, animalRef] {
        RopeProxy* r = ropeRef.get();
        ll::GameObject* a = animalRef.get();
        if (!r) return;
        if (!a) {  // its animal was caught meanwhile: nothing to hold on to
          ll::Scene::Main().Destroy(&r->GetGameObject());
          return;
        }
        auto* proxy = a->GetComponent<AnimalProxy>();
        if (!proxy) return;  // the animal lost its proxy meanwhile
        r->canFollow = true;
        proxy->EnableRate(true);
        proxy->isCatching = true;
        if (ll::GameObject* ring = proxy->ring.get()) {
          ring->SetActive(true);
          r->SetRing(*ring);
        }
        r->canCatchCount = true;
      });
}

// Frees the rope without touching inCount, which DecreaseIn lowers, and without throwing again; a
// waiting animal gets the rope at a later TryCatchAnimal.
void CatchRangeProxy::RemoveTarget(ll::GameObject& animal) { EraseEntry(animal); }

float CatchRangeProxy::GetRate(ll::GameObject& animal) const {
  RopeProxy* rope = RopeOf(animal);
  return rope ? rope->GetRate() : 0.f;
}

void CatchRangeProxy::StopAllCatch() {
  // The zone ignores every animal until the next unloading, exits included, so every animal it
  // holds is forgotten and uncounted (roped ones by ResetState, waiting ones here): each is
  // noticed again when it next enters. The animal whose catch filled the cage is counted out
  // by that catch.
  for (const auto& [a, rope] : targetRopeDic)
    if (ll::GameObject* animal = a.get())
      if (auto* proxy = animal->GetComponent<AnimalProxy>()) {
        if (proxy->isIn) --inCount;
        proxy->ResetState();
      }
  for (const auto& [a, ropeRef] : targetRopeDic) {
    if (RopeProxy* rope = ropeRef.get()) {
      rope->StopCatch();
      ll::Scene::Main().Destroy(&rope->GetGameObject());
    }
  }
  for (const auto& r : catchList)
    if (ll::GameObject* animal = r.get())
      if (auto* proxy = animal->GetComponent<AnimalProxy>(); proxy && proxy->isIn) {
        proxy->isIn = false;
        --inCount;
      }
  catchList.clear();
  targetRopeDic.clear();
  RecountRopes();  // every rope is free again for after the unloading
  isFull = true;
  ShowIndicator(false);
}

void CatchRangeProxy::DecreaseIn() {
  --inCount;
  // The indicator stays while a rope entry remains, so for the last animal RemoveTarget has to
  // come before DecreaseIn; in the reverse order this call would leave the indicator on.
  if (inCount <= 0 && targetRopeDic.empty()) ShowIndicator(false);
}

std::string CatchRangeProxy::DumpState() const {
  return ll::Format("in={0} waiting={1} ropes={2} full={3}", inCount, static_cast<int>(catchList.size()),
                    static_cast<int>(targetRopeDic.size()), isFull);
}

void CatchRate::LateUpdate() { GetTransform().SetEulerAngles(CameraMgr::Instance()->GetCameraEuler()); }
