// Physics layers of the world and which of them meet. Templates set "layer" on colliders with
// these numbers; SetupWorldLayers writes the table into the physics world. Keeping animals off
// everything but the catch range keeps the trigger work small however many animals roam.
// Main thread only.
#pragma once

namespace WorldLayer {
constexpr int Default = 0;    // ground, fences, buildings: static solid scenery
constexpr int Vehicle = 1;    // the truck's body
constexpr int Site = 2;       // site triggers (Sell, Exchange, Farm, BlackMarket, ExtraShop)
constexpr int Animal = 3;     // animal triggers
constexpr int CatchZone = 4;  // the vehicle's catch range
constexpr int Door = 5;       // level doors (solid)
}  // namespace WorldLayer

// Sets which layers meet: the vehicle meets scenery, sites and doors; the catch range meets
// animals and doors; nothing else meets.
void SetupWorldLayers();
