// Registration of every component type that templates may name. Each subsystem folder owns
// its function; RegisterAllComponents (called once at start-up, and again after a test reset)
// runs them all. Main thread only.
#pragma once

namespace ll {
void RegisterUiComponents();       // platform/ui
void RegisterPhysicsComponents();  // platform/physics
void RegisterNavComponents();      // platform/nav
void RegisterRopeComponents();     // platform/rope
void RegisterVisualComponents();   // platform/visual (meshes, camera, light, particles)
}  // namespace ll

void RegisterFrameComponents();    // frame/
void RegisterWorldComponents();    // world/
void RegisterEconomyComponents();  // economy/
void RegisterWindowComponents();   // windows/
void RegisterAdsComponents();      // ads/
void RegisterAllComponents();
