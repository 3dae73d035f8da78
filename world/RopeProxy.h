// RopeProxy: one thrown rope. One end is tied to the vehicle's catch point, the other hooks the
// ring on the animal; the rope counts the catch time down while the ring swings, then pulls the
// animal along an arc onto the vehicle, shrinking it, and performs the catch (effects, cargo
// value, cage load, area count, cage display, experience). Ring marks the hook node of an
// animal. Main thread only.
#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace ll {
class GameObject;
class Rope;
}  // namespace ll
class AnimalItemInfo;
class RefAnimal;

// One end of the rope line: the line and which of its two ends.
struct RopeEnd {
  ll::Ref<ll::Rope> line;
  int end{0};
  // Pins this end to `node` (nullptr: back to the line's own object).
  void SetTarget(ll::GameObject* node) const;
};

// Marker of the node where a rope hooks an animal.
class Ring : public ll::Component {
 public:
  LL_COMPONENT(Ring)
};

class RopeProxy : public ll::Component {
 public:
  LL_COMPONENT(RopeProxy)

  // Ties the first end to the vehicle's catch point; `animal` is the rope's target.
  void SetTarget(ll::GameObject& animal);
  // Hooks the second end to the ring's "LinkPoint" and hides "RopeCircle".
  void SetRing(ll::GameObject& ring);
  void SetCatchTimer(float seconds);
  void SetTargetAnimal(const AnimalItemInfo* info) { targetAnimal = info; }
  // catchTimer / maxCatchTime: 1 when the countdown starts, 0 when it ends.
  float GetRate() const;
  // Kills a running pull; its completion never runs.
  void StopCatch();
  // The catch of the target animal: effects, money, cage, area, experience.
  void Catch();

  // Collects the two ends of the rope line.
  void Awake() override;
  // Faces away from the vehicle, rides on the animal, counts down.
  void Update() override;
  std::string DumpState() const override;

  ll::Ref<ll::GameObject> followTarget;
  bool canFollow{false};
  std::array<RopeEnd, 2> ctrl;
  ll::Ref<ll::GameObject> circle;
  bool isLeft{false};
  float maxCatchTime{0.f};
  bool canCatchCount{false};
  float catchTimer{0.f};
  ll::Ref<ll::GameObject> target;
  const AnimalItemInfo* targetAnimal{nullptr};
  ll::Ref<ll::GameObject> ring;
  ll::TweenHandle moveTarget;

 private:
  void SwingRing();
  void StartPull();
};

// The catch itself for an animal of the species row `row`; shared by a rope and by a pull
// that outlives its rope.
void CatchAnimalWith(const RefAnimal& row, ll::GameObject& animal);
