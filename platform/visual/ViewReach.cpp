#include "platform/visual/ViewReach.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/visual/Camera.h"
#include "platform/visual/DirectionalLight.h"
#include "platform/visual/MeshRenderer.h"

namespace ll {
namespace {
// The lowest ground a shadow may fall on (the world's ground lies at 0 and above).
constexpr float kGroundY = -2.f;
// What the camera may move between the frame's updates (judged with last frame's pose) and
// the drawing: the follow camera closes 85 % of a gap of a few units a frame.
constexpr float kCameraSlack = 4.f;
// The renderer's sun when the scene has no light.
const glm::vec3 kDefaultSun = glm::normalize(glm::vec3(-0.35f, -1.f, 0.45f));
}  // namespace

float LocalReach(const GameObject& root) {
  std::vector<MeshRenderer*> meshes;
  root.GetComponentsInChildren(meshes, true);
  float reach = 0.f;
  for (const MeshRenderer* m : meshes) {
    // Shape to the root's own frame: the local matrices below the root (not its own, so that
    // a root at scale 0, growing in, still has its reach).
    glm::mat4 local = m->ShapeMatrix();
    for (const GameObject* g = &m->GetGameObject(); g && g != &root; g = g->Parent())
      local = g->GetTransform().LocalMatrix() * local;
    // The unit shape's box: its corners bound it.
    for (int i = 0; i < 8; ++i) {
      const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f);
      reach = std::max(reach, glm::length(glm::vec3(local * corner)));
    }
  }
  return reach;
}

void ViewReach::Set(const glm::mat4& m, const glm::vec3& lightDir, float slack) {
  m_hasCamera = true;
  // Gribb-Hartmann: rows of the clip matrix combined give the six planes.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  m_planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : m_planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.f) p /= len;
  }
  const float len = glm::length(lightDir);
  m_light = len > 1e-6f ? lightDir / len : glm::vec3(0, -1, 0);
  m_slack = slack;
}

bool ViewReach::MayShow(const glm::vec3& center, float radius) const {
  if (!m_hasCamera) return true;
  // The sphere and the shadow it throws down to the lowest ground: one sphere around the
  // sweep of the sphere along the light.
  glm::vec3 c = center;
  float r = radius + m_slack;
  if (m_light.y < -1e-3f) {
    const float drop = std::max(0.f, center.y + radius - kGroundY);
    const float along = drop / -m_light.y;
    c += m_light * (along * 0.5f);
    r += along * 0.5f;
  } else {
    return true;  // a light along the ground: shadows reach anywhere
  }
  for (const glm::vec4& p : m_planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

namespace {
struct Skipped {
  Ref<Component> owner;
  int index{0};
  glm::vec3 center{0.f};
  float radius{0.f};
  ViewReach::PoseFn pose{nullptr};
};
struct State {
  ViewReach reach;
  int64_t builtFor{-1};
  bool noteSkips{false};
  std::vector<Skipped> skipped;  // this frame's
};
State& TheState() {
  static State s;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    RegisterReset([] {
      TheState().builtFor = -1;
      TheState().skipped.clear();
    });
  }
  return s;
}
ViewReach FromCamera(float slack) {
  ViewReach r;
  Camera* cam = Camera::Main();
  if (!cam) return r;  // no camera: everything may show
  const glm::ivec2 screen = Input::Main().ScreenSize();
  const float aspect =
      screen.x > 0 && screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 750.f / 1334.f;
  const DirectionalLight* sun = DirectionalLight::Main();
  r.Set(cam->ProjectionMatrix(aspect) * cam->ViewMatrix(), sun ? sun->Direction() : kDefaultSun, slack);
  return r;
}
}  // namespace

const ViewReach& ViewReach::Current() {
  State& st = TheState();
  // Once a frame (a camera that appears during a frame counts from the next one).
  const int64_t frame = Clock::Main().FrameCount();
  if (frame == st.builtFor) return st.reach;
  st.builtFor = frame;
  st.skipped.clear();
  st.reach = FromCamera(kCameraSlack);
  return st.reach;
}

void ViewReach::Skip(Component& owner, int index, const glm::vec3& center, float radius, PoseFn pose) {
  State& st = TheState();
  if (!st.noteSkips) return;
  if (st.builtFor != Clock::Main().FrameCount()) return;  // judged without this frame's reach
  st.skipped.push_back(Skipped{Ref<Component>(&owner), index, center, radius, pose});
}

void ViewReach::SetNoteSkips(bool on) {
  TheState().noteSkips = on;
  if (!on) TheState().skipped.clear();
}

int ViewReach::CatchUp() {
  State& st = TheState();
  if (st.skipped.empty()) return 0;
  // The camera does not move again before the drawing: no slack needed.
  const ViewReach now = FromCamera(0.f);
  int posed = 0;
  for (const Skipped& k : st.skipped) {
    Component* c = k.owner.get();
    if (!c || !k.pose || !now.MayShow(k.center, k.radius)) continue;
    k.pose(*c, k.index);
    ++posed;
  }
  st.skipped.clear();
  return posed;
}

}  // namespace ll
