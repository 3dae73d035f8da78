// CatchRangeProxy: the catch zone on the vehicle's "CatchRange" child. It keeps the animals
// waiting inside the zone, hands free ropes to randomly chosen waiting animals with their catch
// time, drops a rope whose animal gets out before the pull, abandons every rope when the cage
// is full, and tells level doors when they come within the zone. CatchRate turns an animal's
// catch progress display to the camera. Main thread only.
#pragma once
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
}
class RopeProxy;
class AnimalProxy;

class CatchRangeProxy : public ll::Component {
 public:
  LL_COMPONENT(CatchRangeProxy)

  // Hands free ropes to waiting animals (all of them while ropes are free, else m_rope of them).
  void TryCatchAnimal();
  // One waiting animal chosen uniformly, or nullptr when none waits.
  ll::GameObject* GetRandomTarget() const;
  // Throws a rope to `animal`; nothing while no rope is free.
  void SetTarget(ll::GameObject& animal);
  // Drops the animal's rope entry (its catch completed); a rope is free again.
  void RemoveTarget(ll::GameObject& animal);
  int GetCatchListCount() const { return static_cast<int>(catchList.size()); }
  // The remaining fraction of the animal's rope countdown (1 at the start, 0 at the end).
  float GetRate(ll::GameObject& animal) const;
  // The cage is full: every rope is abandoned and the zone forgets the animals in it.
  void StopAllCatch();
  // A caught animal leaves the world from inside the zone.
  void DecreaseIn();
  // Number of ropes out.
  int RopeCount() const { return static_cast<int>(targetRopeDic.size()); }
  // The rope on `animal`, or nullptr.
  RopeProxy* RopeOf(const ll::GameObject& animal) const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(ll::GameObject& other) override;
  void OnTriggerExit(ll::GameObject& other) override;
  std::string DumpState() const override;

  std::vector<ll::Ref<ll::GameObject>> catchList;
  std::vector<std::pair<ll::Ref<ll::GameObject>, ll::Ref<RopeProxy>>> targetRopeDic;
  int inCount{0};
  bool canAddRope{true};
  bool isFull{false};

 private:
  void AnimalEnter(ll::GameObject& animal, AnimalProxy& proxy);
  void AnimalExit(ll::GameObject& animal, AnimalProxy& proxy);
  void ThrowRope(RopeProxy& rope, ll::GameObject& animal);
  void EraseEntry(const ll::GameObject& animal);
  void RecountRopes();
  void ShowIndicator(bool show);
};

// Billboard of a catch progress display: copies the camera's rotation every frame.
class CatchRate : public ll::Component {
 public:
  LL_COMPONENT(CatchRate)
  void LateUpdate() override;
};

// The catch time of an animal of `rank` with catch power `power`: max(rank + 3 - 0.5 power, 0.5).
float CatchTimeFor(int rank, float power);
