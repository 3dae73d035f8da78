// NavWorld: the process world and its frame hook, build geometry, scene collection and the
// point queries. Index: process world; geometry; scene collection; queries; NavSurface/NavObstacle.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavInternal.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {

// The function-local static is built on the first call and owns the world; g_nav is the view that
// Main and Existing hand out.
std::unique_ptr<NavWorld>& Holder() {
  static std::unique_ptr<NavWorld> w;
  return w;
}
NavWorld* g_nav = nullptr;  // plain pointer: still readable after static destruction

// The four top corners of a box turned by yaw about its centre, counter-clockwise from above.
void BoxCorners(const glm::vec3& c, const glm::vec3& size, float yawDegrees, float y, glm::vec3 out[4]) {
  const glm::quat q = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  // The absolute values keep the corner order, and so the winding, the same when a mirrored scale
  // makes a size negative.
  const float hx = std::abs(size.x) * 0.5f, hz = std::abs(size.z) * 0.5f;
  const glm::vec3 local[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
  for (int i = 0; i < 4; ++i) {
    out[i] = c + q * local[i];
    // Turning about the Y axis leaves the height alone, so the caller's value replaces it: the top
    // face for ground, the centre height for obstacles.
    out[i].y = y;
  }
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---- process world ----

NavWorld& NavWorld::Main() {
  static bool resetRegistered = false;
  // The flag outlives the world: after a reset, Main builds a new world without registering the
  // callback a second time.
  if (!resetRegistered) {
    resetRegistered = true;
    RegisterReset([] { Holder().reset(); });
  }
  if (!g_nav) {
    // The constructor is private, so std::make_unique could not call it. The destructor clears
    // g_nav, which is what lets a later call build a fresh world.
    Holder().reset(new NavWorld());
    g_nav = Holder().get();
  }
  return *g_nav;
}

NavWorld* NavWorld::Existing() { return g_nav; }

NavWorld::NavWorld() : m_impl(std::make_unique<Impl>()) {
  // The hook looks the world up on each run instead of capturing this, so a frame without a world
  // does nothing.
  m_impl->hookId = AddFrameStage(FrameStage::Navigation, [] {
    if (NavWorld* w = NavWorld::Existing()) w->Update(Clock::Main().DeltaTime());
  });
}

NavWorld::~NavWorld() {
  // The hook goes first, because its id is stored in the Impl that the next line destroys.
  RemoveFrameStage(m_impl->hookId);
  m_impl.reset();
  if (g_nav == this) g_nav = nullptr;
}

// A polygon passes this filter only if bit 0 of its flags is set, so the queries here see no
// others.
NavWorld::Impl::Impl() { filter.setIncludeFlags(1); }

NavWorld::Impl::~Impl() {
  // Agents may outlive the world (process exit): leave them unregistered.
  for (NavMeshAgent* a : agents) {
    // The slot and crowd indices point into lists that end with this object, so they go back to
    // the values of an agent that was never registered.
    a->m_registered = false;
    a->m_slot = -1;
    a->m_crowd = -1;
    a->m_crowdIndex = -1;
    a->m_onMesh = false;
  }
  FreeMesh();
}

// Centre and radius are stored on every call, but far crowds are created only when the focus
// switches on with a mesh present. If one cannot be created, the focus is switched off again, so
// the next call retries and skips the crowds that already exist.
void NavWorld::SetFocus(const glm::vec3& center, float radius) {
  Impl& im = *m_impl;
  im.focus = center;
  // A negative or NaN radius fails the comparison and becomes 0.
  im.focusRadius = radius > 0.f ? radius : 0.f;
  if (im.focusOn) return;
  im.focusOn = true;
  if (!im.mesh) return;
  for (int i = 1; i <= Impl::kFarCrowds; ++i)
    if (!im.crowds[i].crowd && !im.InitCrowd(im.crowds[i], im.StartCapacity(i))) {
      im.focusOn = false;
      return;
    }
}

// The far crowds are kept, so switching the focus on again need not create them anew.
void NavWorld::ClearFocus() { m_impl->focusOn = false; }

bool NavWorld::HasMesh() const { return m_impl->mesh != nullptr; }
const NavBuildSettings& NavWorld::GetSettings() const { return m_impl->settings; }
int NavWorld::TileCount() const { return m_impl->tileCount; }
int NavWorld::AgentCount() const { return static_cast<int>(m_impl->agents.size()); }
int NavWorld::WalkingAgentCount() const { return m_impl->walking; }
void NavWorld::Update(float dt) { m_impl->Update(dt); }

bool NavWorld::Build(const NavBuildSettings& settings) {
  const bool ok = m_impl->BuildMesh(settings);
  // Runs after a failed build too; the result returned is still that of BuildMesh.
  m_impl->PlaceAll();
  return ok;
}

// ---- geometry ----

void NavWorld::ClearGeometry() {
  m_impl->verts.clear();
  m_impl->tris.clear();
  m_impl->obstacles.clear();
}

void NavWorld::AddWalkableBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees) {
  if (!Finite(center) || !Finite(size) || !std::isfinite(yawDegrees)) {
    LogWarning("navigation: a walkable box with a non-finite value is left out");
    return;
  }
  glm::vec3 c[4];
  BoxCorners(center, size, yawDegrees, center.y + std::abs(size.y) * 0.5f, c);
  // Both triangles share the diagonal from corner 0 to corner 2, and the corner order already
  // gives them an upward normal.
  AddWalkableTriangles({c[0], c[1], c[2], c[3]}, {0, 1, 2, 0, 2, 3});
}

void NavWorld::AddWalkableTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices) {
  auto& im = *m_impl;
  if (indices.size() % 3 != 0)
    LogWarning("navigation: walkable triangle indices are not a multiple of 3; the rest is left out");
  // Must be taken before the new vertices are appended. With 12 floats stored, base is 4, so the
  // caller's index 0 becomes 4.
  const int base = static_cast<int>(im.verts.size() / 3);
  const int n = static_cast<int>(vertices.size());
  for (const glm::vec3& v : vertices) {
    im.verts.push_back(v.x);
    im.verts.push_back(v.y);
    im.verts.push_back(v.z);
  }
  int skipped = 0;
  // With 7 indices the loop runs for i = 0 and 3 and drops the last one; an empty list adds
  // nothing.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The range tests come first, so the short-circuit keeps a bad index from reading outside the
    // array.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n || !Finite(vertices[static_cast<size_t>(a)]) ||
        !Finite(vertices[static_cast<size_t>(b)]) || !Finite(vertices[static_cast<size_t>(c)])) {
      ++skipped;
      continue;
    }
    // The library's walkable test wants the normal (v1-v0) x (v2-v0) pointing up.
    const glm::vec3 nrm = glm::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                     vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
    // Swapping two corners reverses the normal, which is how both windings end up facing up.
    if (nrm.y < 0.f) std::swap(b, c);
    im.tris.push_back(base + a);
    im.tris.push_back(base + b);
    im.tris.push_back(base + c);
  }
  if (skipped)
    LogWarning(Format("navigation: {0} walkable triangles with bad indices or values are left out", skipped));
}

void NavWorld::AddObstacleBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees) {
  if (!Finite(center) || !Finite(size) || !std::isfinite(yawDegrees)) {
    LogWarning("navigation: an obstacle box with a non-finite value is left out");
    return;
  }
  Impl::Obstacle o;
  glm::vec3 c[4];
  BoxCorners(center, size, yawDegrees, center.y, c);
  // The bounds start inverted, so the first corner sets both. A 2 by 4 box at the origin turned by
  // 90 degrees ends with lo (-2, -1) and hi (2, 1).
  o.lo = glm::vec2(1e30f);
  o.hi = glm::vec2(-1e30f);
  for (int i = 0; i < 4; ++i) {
    o.footprint[i * 3] = c[i].x;
    o.footprint[i * 3 + 1] = c[i].y;
    o.footprint[i * 3 + 2] = c[i].z;
    o.lo = glm::min(o.lo, glm::vec2(c[i].x, c[i].z));
    o.hi = glm::max(o.hi, glm::vec2(c[i].x, c[i].z));
  }
  const float half = std::abs(size.y) * 0.5f;
  o.ymin = center.y - half;
  o.ymax = center.y + half;
  m_impl->obstacles.push_back(o);
}

// ---- scene collection ----

bool NavWorld::BuildFromScene(const NavBuildSettings& settings) {
  ClearGeometry();
  int surfaces = 0, obstacles = 0;
  Scene::Main().ForEachObject([&](GameObject& g) {
    if (!g.ActiveInHierarchy() || g.IsDestroyed()) return;
    const Transform& t = g.GetTransform();
    for (NavSurface* s : g.GetComponents<NavSurface>()) {
      if (!s->Enabled()) continue;
      // Only the yaw is passed on: an object that is pitched or rolled still counts as an upright
      // box. A size of 2 under a scale of 3 gives 6 units.
      AddWalkableBox(t.TransformPoint(s->center), s->size * t.LossyScale(), t.EulerAngles().y);
      ++surfaces;
    }
    for (NavObstacle* o : g.GetComponents<NavObstacle>()) {
      if (!o->Enabled()) continue;
      AddObstacleBox(t.TransformPoint(o->center), o->size * t.LossyScale(), t.EulerAngles().y);
      ++obstacles;
    }
  });
  const bool ok = Build(settings);
  if (ok)
    LogInfo(Format("navigation: mesh built from {0} surfaces and {1} obstacles in {2} tiles", surfaces, obstacles,
                   m_impl->tileCount));
  return ok;
}

// ---- queries ----

bool NavWorld::Impl::Project(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef* ref, glm::vec3* out) const {
  if (!query) return false;  // no navigation mesh built yet
  dtPolyRef r = 0;
  float pt[3];
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // The search also succeeds when no polygon lies in the box and then leaves the reference at 0,
  // so both tests are needed. The outputs are written only on a hit, and either pointer may be
  // null.
  if (dtStatusFailed(query->findNearestPoly(&p.x, ext, &filter, &r, pt)) || r == 0) return false;
  if (ref) *ref = r;
  if (out) *out = glm::vec3(pt[0], pt[1], pt[2]);
  return true;
}

std::optional<glm::vec3> NavWorld::SamplePosition(const glm::vec3& point, float maxDistance) const {
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0.f) || !Finite(point)) return std::nullopt;
  glm::vec3 out;
  if (!m_impl->Project(point, glm::vec3(maxDistance), nullptr, &out)) return std::nullopt;
  // The search volume is a cube, whose corners lie farther away than maxDistance. With a limit of
  // 2, a point offset by (1.5, 0, 1.5) is about 2.12 away and is refused.
  if (glm::distance(out, point) > maxDistance) return std::nullopt;
  return out;
}

namespace {
// A walkable point right under (or over) the horizontal sample `q`, or nothing.
std::optional<glm::vec3> PointUnder(const NavWorld::Impl& im, const glm::vec3& q, float vertical) {
  if (!im.query) return std::nullopt;  // no navigation mesh built yet
  dtPolyRef r = 0;
  float pt[3];
  bool over = false;
  const float ext[3] = {0.05f, vertical, 0.05f};
  // Without the test of over, a sample just beside the mesh would be pulled to its edge, and
  // random points would gather along borders.
  if (dtStatusFailed(im.query->findNearestPoly(&q.x, ext, &im.filter, &r, pt, &over)) || r == 0 || !over)
    return std::nullopt;
  return glm::vec3(pt[0], pt[1], pt[2]);
}
constexpr int kRandomTries = 30;
}  // namespace

std::optional<glm::vec3> NavWorld::RandomPointInCircle(const glm::vec3& center, float radius) const {
  if (!(radius >= 0.f) || !Finite(center)) return std::nullopt;
  Random& rnd = Random::Main();
  const float vertical = m_impl->settings.agentHeight + 1.f;
  for (int i = 0; i < kRandomTries; ++i) {
    // The square root spreads points evenly by area: with radius 10, a draw of 0.25 gives distance
    // 5, the circle holding a quarter of the area. Without it they would crowd the centre.
    const float a = rnd.Range(0.f, 6.28318531f), d = radius * std::sqrt(rnd.Value());
    // Missed draws are thrown away rather than moved, which keeps the spread even. If half the
    // circle is walkable, all 30 draws miss about once in a billion calls.
    if (auto p = PointUnder(*m_impl, center + glm::vec3(std::cos(a) * d, 0.f, std::sin(a) * d), vertical)) return p;
  }
  return std::nullopt;
}

std::optional<glm::vec3> NavWorld::RandomPointInBox(const glm::vec3& center, const glm::vec3& halfExtents) const {
  if (!Finite(center) || !Finite(halfExtents)) return std::nullopt;
  Random& rnd = Random::Main();
  // Negative half extents are accepted; the ranges below then still run from low to high.
  const glm::vec3 h = glm::abs(halfExtents);
  const float vertical = h.y + m_impl->settings.agentHeight;
  for (int i = 0; i < kRandomTries; ++i) {
    const glm::vec3 q = center + glm::vec3(rnd.Range(-h.x, h.x), 0.f, rnd.Range(-h.z, h.z));
    if (auto p = PointUnder(*m_impl, q, vertical)) return p;
  }
  return std::nullopt;
}

// ---- NavSurface / NavObstacle ----

void NavSurface::ReadFields(const FieldReader& f) {
  // Both values are used only while BuildFromScene collects the scene, so a later change shows in
  // the mesh after the next such build.
  f.Read("size", size);
  f.Read("center", center);
}

void NavObstacle::ReadFields(const FieldReader& f) {
  f.Read("size", size);
  f.Read("center", center);
}

}  // namespace ll
