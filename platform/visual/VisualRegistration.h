// Registration of the visual component types (meshes, camera, light, particles, animator) that
// templates may name. Called once at start-up, and again after a test reset. Main thread only.
#pragma once

namespace ll {
void RegisterVisualComponents();
}  // namespace ll
