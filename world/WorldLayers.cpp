/*
 * Switches off every pairing of the six layers first and then enables five, so a pair absent from
 * kMeet ends up off whatever the physics world held before.
 */
#include "world/WorldLayers.h"

#include <array>
#include <utility>

#include "platform/physics/Physics.h"

void SetupWorldLayers() {
  using namespace WorldLayer;
  ll::PhysicsWorld& world = ll::PhysicsWorld::Main();
  constexpr std::array kLayers{Default, Vehicle, Site, Animal, CatchZone, Door};
  for (int a : kLayers)
    for (int b : kLayers) world.SetLayerCollision(a, b, false);
  constexpr std::array<std::pair<int, int>, 5> kMeet{
      {{Vehicle, Default}, {Vehicle, Site}, {Vehicle, Door}, {CatchZone, Animal}, {CatchZone, Door}}};
  for (const auto& [a, b] : kMeet) world.SetLayerCollision(a, b, true);
}
