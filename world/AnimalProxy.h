// AnimalProxy: the component on every animal. The animal idles and runs to random points of its
// spawn area with its navigation agent, flees from the driven vehicle when it comes too close
// while the animal is in the catch range, and shows its catch progress while a rope counts
// down on it. Its species comes from the start of its object's name. Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/AnimalType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
class NavMeshAgent;
class Animator;
class Image;
}  // namespace ll

class AnimalProxy : public ll::Component {
 public:
  LL_COMPONENT(AnimalProxy)

  // Enters state `s` (nothing when already in it): Idle stops, Run walks to a new random
  // point, Escape flees from the vehicle.
  void SwitchState(AnimalState s);
  // A random destination in the area's extents, never within 3 units of the vehicle, and
  // clear of where the rest of the herd stands or is heading when the area has room.
  glm::vec3 GetRandomPos();
  // Shows or hides the catch progress display, labelled with the species' Gold.
  void EnableRate(bool enable);
  // The progress fill follows the rope's remaining fraction.
  void RefreshRate();
  // A rope abandoned (the cage filled up): display off, size restored, ring hidden, not in.
  void ResetState();
  // The species from the object's name ("cow02..." is Cow02, an unknown name is Cat).
  void CheckType();
  // The rope starts pulling: the animal stops roaming and navigation lets go of it until
  // ResetState.
  void BeginPull();
  // True while the animal flies along a rope's arc to the vehicle.
  bool Pulled() const { return m_pulled; }

  void Awake() override;
  void Update() override;
  // Template fields: "minDuration", "maxDuration", "escapeSpeed".
  void ReadFields(const ll::FieldReader& f) override;
  std::string DumpState() const override;

  bool isIn{false};
  float minDuration{5.f};
  float maxDuration{10.f};
  float moveDuration{0.f};
  float timer{0.f};
  ll::Ref<ll::NavMeshAgent> nav;
  ll::Ref<ll::Animator> anim;
  AnimalState curState{AnimalState::Idle};
  glm::vec3 target{0.f};
  bool isEscape{false};
  float escapeSpeed{5.f};
  ll::Ref<ll::GameObject> catchRate;
  ll::Ref<ll::Image> imgRate;
  bool isCatching{false};
  ll::Ref<ll::GameObject> ring;
  AnimalType animalType{AnimalType::Cat};
  glm::vec3 defaultScale{1.f};

 private:
  bool m_pulled{false};  // flying along the rope's arc: no roaming
  // Scratch list of the herd's places and the room each needs (GetRandomPos), kept to reuse.
  std::vector<std::pair<glm::vec3, float>> m_herd;
  void Flee(float dt);
  void Roam(float dt);
  void Trigger(const char* name);
};

// The species an object name stands for (see AnimalProxy::CheckType).
AnimalType AnimalTypeFromName(std::string_view name);
