/*
 * Sways trees as a function of game time: Start draws random offsets for each child into a record,
 * and Update turns the records into world rotations through PoseTree. No angle is accumulated, so
 * a tree skipped while out of view can be posed later, by the callback handed to ViewReach, at the
 * angle the clock then gives.
 */
#include "world/TreeSwinger.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/visual/ViewReach.h"

SwingingTree::SwingingTree(ll::GameObject* _tree, float _speedX, float _speedY, float _maxAngleX, float _maxAngleY,
                           float _direction)
    : tree(_tree),
      speedX(_speedX),
      speedY(_speedY),
      maxAngleX(_maxAngleX),
      maxAngleY(_maxAngleY),
      direction(_direction) {}

void TreeSwinger::ReadFields(const ll::FieldReader& f) {
  f.Read("swingSpeedX", swingSpeedX);
  f.Read("swingSpeedRandomnessX", swingSpeedRandomnessX);
  f.Read("swingSpeedY", swingSpeedY);
  f.Read("swingSpeedRandomnessY", swingSpeedRandomnessY);
  f.Read("swingMaxAngleX", swingMaxAngleX);
  f.Read("swingMaxAngleRandomnessX", swingMaxAngleRandomnessX);
  f.Read("swingMaxAngleY", swingMaxAngleY);
  f.Read("swingMaxAngleRandomnessY", swingMaxAngleRandomnessY);
  f.Read("direction", direction);
  f.Read("directionRandomness", directionRandomness);
  f.Read("enableYAxisSwinging", enableYAxisSwinging);
}

void TreeSwinger::Start() {
  ll::Random& rnd = ll::Random::Main();
  auto spread = [&rnd](float s) { return rnd.Range(-s, s); };
  trees.clear();
  for (const auto& child : GetGameObject().Children()) {
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // unspecified; this fixes which draw goes to which setting.
    const float sx = spread(swingSpeedRandomnessX);
    const float sy = spread(swingSpeedRandomnessY);
    const float ax = spread(swingMaxAngleRandomnessX);
    const float ay = spread(swingMaxAngleRandomnessY);
    const float d = spread(directionRandomness);
    trees.emplace_back(child.get(), swingSpeedX + sx, swingSpeedY + sy, swingMaxAngleX + ax, swingMaxAngleY + ay,
                       direction + d);
    const glm::vec3 s = child->GetTransform().LossyScale();
    // The largest axis scale keeps the radius wide enough under uneven scaling: local reach 3 at
    // scale (1, -2, 1) gives 6.
    trees.back().reach = ll::LocalReach(*child) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  }
}

void TreeSwinger::Update() {
  const float t = static_cast<float>(ll::Clock::Main().Time());
  const ll::ViewReach& view = ll::ViewReach::Current();
  for (size_t i = 0; i < trees.size(); ++i) {
    const SwingingTree& s = trees[i];
    ll::GameObject* tree = s.tree.get();
    if (!tree) continue;
    const glm::vec3 at = tree->GetTransform().Position();
    if (!view.MayShow(at, s.reach)) {
      // The callback carries an index, not a record pointer, and PoseTree checks it again before
      // use.
      ll::ViewReach::Skip(*this, static_cast<int>(i), at, s.reach, [](ll::Component& c, int index) {
        static_cast<TreeSwinger&>(c).PoseTree(static_cast<size_t>(index), static_cast<float>(ll::Clock::Main().Time()));
      });
      continue;
    }
    PoseTree(i, t);
  }
}

void TreeSwinger::PoseTree(size_t index, float t) {
  if (index >= trees.size()) return;
  SwingingTree& s = trees[index];
  ll::GameObject* tree = s.tree.get();
  if (!tree) return;  // the tree was destroyed meanwhile
  // The sine takes radians while the amplitude is in degrees: maxAngleX 10 swings between -10 and
  // 10.
  const float x = s.maxAngleX * std::sin(t * s.speedX);
  if (enableYAxisSwinging) {
    // Here the y angle swings around 0 and direction plays no part.
    tree->GetTransform().SetEulerAngles(glm::vec3(x, s.maxAngleY * std::sin(t * s.speedY), 0.f));
    return;
  }
  // The same product as the angles (x, direction, 0) give, with the fixed heading's factor
  // kept from frame to frame (the z factor is the identity).
  if (!(s.headingOf == s.direction)) {
    // headingOf starts as NaN, which equals nothing, so the first pose gets here; afterwards an
    // unchanged direction reuses the stored heading.
    s.headingOf = s.direction;
    s.heading = glm::angleAxis(glm::radians(s.direction), glm::vec3(0, 1, 0));
  }
  const glm::quat noZ = glm::angleAxis(0.f, glm::vec3(0, 0, 1));
  tree->GetTransform().SetRotation(s.heading * glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) * noZ);
}
