// TreeSwinger: sways the trees that are the children of its node, each with its own slightly
// randomised speed, amplitude and heading (a SwingingTree record per tree, made once when
// the component first runs). Main thread only.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
}

struct SwingingTree {
  SwingingTree(ll::GameObject* _tree, float _speedX, float _speedY, float _maxAngleX, float _maxAngleY,
               float _direction);
  ll::Ref<ll::GameObject> tree;
  float speedX{0.f};
  float speedY{0.f};
  float maxAngleX{0.f};
  float maxAngleY{0.f};
  float direction{0.f};
  float reach{0.f};  // world radius around the tree's foot that holds its meshes
  // The fixed heading's rotation, worked out once for `headingOf` (used while the y swing is off).
  float headingOf{std::numeric_limits<float>::quiet_NaN()};
  glm::quat heading{1.f, 0.f, 0.f, 0.f};
};

class TreeSwinger : public ll::Component {
 public:
  LL_COMPONENT(TreeSwinger)
  // Makes one record per child, in child order.
  void Start() override;
  // Sets every tree's world rotation from the game time; a tree that cannot show (ViewReach)
  // is left as it is until it can, when the time gives its pose again (the renderer's catch-up
  // poses the ones that come into view later in the frame).
  void Update() override;
  // Sets the world rotation of tree `index` for game time `t`.
  void PoseTree(size_t index, float t);
  // Template fields: the settings below by their names.
  void ReadFields(const ll::FieldReader& f) override;

  float swingSpeedX{0.f};
  float swingSpeedRandomnessX{0.f};
  float swingSpeedY{0.f};
  float swingSpeedRandomnessY{0.f};
  float swingMaxAngleX{0.f};
  float swingMaxAngleRandomnessX{0.f};
  float swingMaxAngleY{0.f};
  float swingMaxAngleRandomnessY{0.f};
  float direction{0.f};
  float directionRandomness{0.f};
  bool enableYAxisSwinging{false};

  std::vector<SwingingTree> trees;
};
