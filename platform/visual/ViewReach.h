// ViewReach: whether something at a world place can show in the picture: inside the main
// camera's view, or near enough to it that its shadow may fall into it. Posing work that only
// the picture sees (swaying trees, the animator's legs and bob) is skipped for what cannot
// show; since those poses are worked out from time and state alone, they are right again the
// first frame they can show. The frame's updates judge with the camera as the last frame left
// it (it moves later in the frame), so what they skip is noted (Skip), and the renderer asks
// again with the camera where it is drawn from (CatchUp) and poses what can show after all.
// Headless and windowed runs answer alike. The answer is conservative: "no" never shows, "yes"
// may not. Without a camera everything may show. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/scene/Object.h"

namespace ll {

class Component;
class GameObject;

// The radius around `root`'s origin, in its own units (before its scale), that holds every
// MeshRenderer of its subtree in its current pose; 0 without any.
float LocalReach(const GameObject& root);

class ViewReach {
 public:
  // The reach of the main camera this frame (worked out once a frame, on first use; a camera
  // added or removed during a frame counts from the next one).
  static const ViewReach& Current();

  // A sphere of `radius` around `center` (world) may show, or its shadow may.
  bool MayShow(const glm::vec3& center, float radius) const;

  // Notes a pose skipped this frame: `pose(owner, index)` poses it, should it show from where
  // the camera draws. Forgotten at the next frame.
  using PoseFn = void (*)(Component& owner, int index);
  static void Skip(Component& owner, int index, const glm::vec3& center, float radius, PoseFn pose);
  // Before drawing: the reach from the camera as it is now; poses the skipped ones that may
  // show from there (each once). Returns how many it posed.
  static int CatchUp();
  // Skips are noted only once something draws (the window turns it on when it opens; a
  // headless run has no picture to catch up for).
  static void SetNoteSkips(bool on);
  bool HasCamera() const { return m_hasCamera; }

  // Worked out from a camera's view-projection, the light's travel direction and how far the
  // camera may move before the picture is drawn (tests and Current()).
  void Set(const glm::mat4& viewProj, const glm::vec3& lightDir, float slack);

 private:
  bool m_hasCamera{false};
  std::array<glm::vec4, 6> m_planes{};  // inward, normalised: inside when dot(n, p) + w >= 0
  glm::vec3 m_light{0.f, -1.f, 0.f};
  float m_slack{0.f};
};

}  // namespace ll
