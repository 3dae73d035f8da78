// NavMeshAgent and the crowd: agents join the crowd only while they walk (destination, not
// stopped, not arrived), so agents at rest cost a comparison a frame. Index: registry and
// placement; crowd membership; the frame step; the component.
#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/nav/NavInternal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {
constexpr float kArriveMin = 0.05f;   // arrival tolerance when stoppingDistance is 0
constexpr float kPlaceReach = 5.f;    // how far a placed or warped agent may be from the mesh
constexpr float kSlideMax = 8.f;      // moves up to this long slide along the mesh surface

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

// ---- registry and placement ----

void NavWorld::Impl::Register(NavMeshAgent* a) {
  a->m_registered = true;
  a->m_slot = static_cast<int>(agents.size());
  agents.push_back(a);
  a->m_crowdIndex = -1;
  a->m_onMesh = false;
  a->m_lastLocal = a->transform().localPosition();
  if (mesh && Place(*a, a->transform().position(), kPlaceReach)) WriteTransform(*a);
}

void NavWorld::Impl::Unregister(NavMeshAgent* a) {
  LeaveCrowd(*a);
  const int s = a->m_slot;
  if (s >= 0 && static_cast<size_t>(s) < agents.size() && agents[static_cast<size_t>(s)] == a) {
    agents[static_cast<size_t>(s)] = agents.back();
    agents[static_cast<size_t>(s)]->m_slot = s;
    agents.pop_back();
  }
  a->m_registered = false;
  a->m_slot = -1;
  a->m_onMesh = false;
}

bool NavWorld::Impl::Place(NavMeshAgent& a, const glm::vec3& p, float reach) {
  dtPolyRef ref = 0;
  glm::vec3 out;
  if (!Project(p, glm::vec3(reach, std::max(reach, a.m_height * 2.f), reach), &ref, &out)) {
    a.m_onMesh = false;
    return false;
  }
  a.m_position = out;
  a.m_polyRef = ref;
  a.m_onMesh = true;
  return true;
}

// Follows a short move along the surface (blocked by edges and carved obstacles); a long one
// is a jump to the nearest walkable point.
bool NavWorld::Impl::SlideTo(NavMeshAgent& a, const glm::vec3& p) {
  if (!a.m_onMesh || a.m_polyRef == 0 || Flat(a.m_position, p) > kSlideMax) return Place(a, p, kPlaceReach);
  float result[3];
  dtPolyRef visited[16];
  int n = 0;
  if (dtStatusFailed(query->moveAlongSurface(a.m_polyRef, &a.m_position.x, &p.x, &filter, result, visited, &n, 16)) ||
      n == 0)
    return Place(a, p, kPlaceReach);
  const dtPolyRef ref = visited[n - 1];
  float h = result[1];
  if (dtStatusSucceed(query->getPolyHeight(ref, result, &h))) result[1] = h;
  a.m_position = glm::vec3(result[0], result[1], result[2]);
  a.m_polyRef = ref;
  return true;
}

void NavWorld::Impl::PlaceAll() {
  crowdOwners.assign(mesh ? static_cast<size_t>(settings.maxAgents) : 0, nullptr);
  walking = 0;
  for (NavMeshAgent* a : agents) {
    a->m_crowdIndex = -1;
    a->m_velocity = glm::vec3(0.f);
    a->m_onMesh = false;
    if (!mesh) continue;
    if (Place(*a, a->transform().position(), kPlaceReach)) WriteTransform(*a);
    if (a->m_hasPath && !Project(a->m_target, glm::vec3(kPlaceReach), &a->m_targetRef, &a->m_target))
      a->m_hasPath = false;
  }
}

void NavWorld::Impl::WriteTransform(NavMeshAgent& a) {
  Transform& t = a.transform();
  t.SetPosition(a.m_position);
  a.m_lastLocal = t.localPosition();
}

// ---- crowd membership ----

void NavWorld::Impl::FillParams(const NavMeshAgent& a, dtCrowdAgentParams& p) const {
  p = dtCrowdAgentParams{};
  p.radius = std::min(a.m_radius, settings.maxAgentRadius);
  p.height = a.m_height;
  p.maxAcceleration = a.m_acceleration;
  p.maxSpeed = a.m_speed;
  p.collisionQueryRange = p.radius * 8.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.separationWeight = a.m_avoidance ? 2.f : 0.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.m_avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;  // the low-quality (11 samples) set-up
  p.queryFilterType = 0;
}

void NavWorld::Impl::EnterCrowd(NavMeshAgent& a) {
  dtCrowdAgentParams p;
  FillParams(a, p);
  const int idx = crowd->addAgent(&a.m_position.x, &p);
  if (idx < 0) {
    if (!a.m_warned) {
      a.m_warned = true;
      LogWarning(Format("navigation: more than {0} agents walk at once; \"{1}\" waits", settings.maxAgents,
                        a.gameObject().name()));
    }
    return;
  }
  a.m_crowdIndex = idx;
  a.m_paramsDirty = false;
  crowdOwners[static_cast<size_t>(idx)] = &a;
  crowd->requestMoveTarget(idx, a.m_targetRef, &a.m_target.x);
  ++walking;
}

void NavWorld::Impl::LeaveCrowd(NavMeshAgent& a) {
  a.m_velocity = glm::vec3(0.f);
  if (a.m_crowdIndex < 0) return;
  if (crowd) crowd->removeAgent(a.m_crowdIndex);
  if (static_cast<size_t>(a.m_crowdIndex) < crowdOwners.size()) crowdOwners[static_cast<size_t>(a.m_crowdIndex)] = nullptr;
  a.m_crowdIndex = -1;
  --walking;
}

// ---- the frame step ----

void NavWorld::Impl::FollowGameMoves(NavMeshAgent& a) {
  Transform& t = a.transform();
  const glm::vec3 local = t.localPosition();
  if (local == a.m_lastLocal) return;
  a.m_lastLocal = local;
  if (!SlideTo(a, t.position())) return;  // far from any walkable ground: left where the game put it
  LeaveCrowd(a);                          // the crowd owns positions: re-enter at the new one
  WriteTransform(a);
}

void NavWorld::Impl::ReadBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd->getAgent(a.m_crowdIndex);
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.m_hasPath = false;
    LeaveCrowd(a);
    return;
  }
  a.m_position = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
  a.m_polyRef = ag->corridor.getFirstPoly();
  a.m_velocity = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
  WriteTransform(a);

  const float v = glm::length(glm::vec2(a.m_velocity.x, a.m_velocity.z));
  if (v > 0.05f && a.m_angularSpeed > 0.f) {
    Transform& t = a.transform();
    glm::vec3 e = t.eulerAngles();
    const float want = glm::degrees(std::atan2(a.m_velocity.x, a.m_velocity.z));
    float diff = std::fmod(want - e.y + 540.f, 360.f) - 180.f;
    const float step = a.m_angularSpeed * dt;
    e.y += std::clamp(diff, -step, step);
    t.SetEulerAngles(e);
  }

  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    a.m_remaining = glm::distance(a.m_position, a.m_target);
    return;
  }
  // Along the next corners, then straight to the end of the path.
  float rem = 0.f;
  glm::vec3 from = a.m_position;
  bool reachedEnd = false;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    rem += glm::distance(from, c);
    from = c;
    if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
  }
  if (!reachedEnd) {
    const float* end = ag->corridor.getTarget();
    rem += glm::distance(from, glm::vec3(end[0], end[1], end[2]));
  }
  a.m_remaining = rem;
  if (rem <= std::max(a.m_stoppingDistance, kArriveMin)) {
    a.m_arrived = true;
    LeaveCrowd(a);
  }
}

void NavWorld::Impl::Update(float dt) {
  if (!(dt > 0.f) || !mesh) return;
  for (NavMeshAgent* a : agents) {
    FollowGameMoves(*a);
    const bool wants = a->m_onMesh && a->m_hasPath && !a->m_isStopped && !a->m_arrived;
    if (wants && a->m_crowdIndex < 0) {
      EnterCrowd(*a);
    } else if (!wants && a->m_crowdIndex >= 0) {
      LeaveCrowd(*a);
    } else if (a->m_crowdIndex >= 0 && a->m_paramsDirty) {
      dtCrowdAgentParams p;
      FillParams(*a, p);
      crowd->updateAgentParameters(a->m_crowdIndex, &p);
      a->m_paramsDirty = false;
    }
  }
  if (walking == 0) return;
  crowd->update(dt, nullptr);
  for (size_t i = 0; i < agents.size(); ++i)
    if (agents[i]->m_crowdIndex >= 0) ReadBack(*agents[i], dt);
}

// ---- the component ----

NavMeshAgent::~NavMeshAgent() {
  if (!m_registered) return;
  if (NavWorld* w = NavWorld::Existing()) w->impl().Unregister(this);
}

void NavMeshAgent::OnEnable() { NavWorld::Main().impl().Register(this); }

void NavMeshAgent::OnDisable() {
  if (!m_registered) return;
  if (NavWorld* w = NavWorld::Existing()) w->impl().Unregister(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
  NavWorld* w = NavWorld::Existing();
  if (!m_registered || !w || !w->HasMesh() || !m_onMesh) {
    if (!m_warned) {
      m_warned = true;
      LogWarning(Format("navigation: \"{0}\" is not on a navigation mesh; SetDestination ignored", gameObject().name()));
    }
    return false;
  }
  NavWorld::Impl& im = w->impl();
  dtPolyRef ref = 0;
  glm::vec3 target;
  const float reach = std::max(4.f, m_radius * 4.f);
  if (!im.Project(point, glm::vec3(reach, std::max(reach, m_height * 2.f), reach), &ref, &target)) return false;
  m_target = target;
  m_targetRef = ref;
  m_hasPath = true;
  m_remaining = glm::distance(m_position, m_target);
  m_arrived = m_remaining <= std::max(m_stoppingDistance, kArriveMin);
  if (m_crowdIndex >= 0) {
    if (m_arrived) im.LeaveCrowd(*this);
    else im.crowd->requestMoveTarget(m_crowdIndex, ref, &target.x);
  }
  return true;
}

void NavMeshAgent::SetStopped(bool stopped) {
  m_isStopped = stopped;
  if (stopped && m_crowdIndex >= 0)
    if (NavWorld* w = NavWorld::Existing()) w->impl().LeaveCrowd(*this);
}

void NavMeshAgent::ResetPath() {
  m_hasPath = false;
  m_arrived = false;
  m_remaining = 0.f;
  if (m_crowdIndex >= 0)
    if (NavWorld* w = NavWorld::Existing()) w->impl().LeaveCrowd(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
  NavWorld* w = NavWorld::Existing();
  if (!m_registered || !w || !w->HasMesh()) return false;
  NavWorld::Impl& im = w->impl();
  const glm::vec3 keep = m_position;
  const unsigned int keepRef = m_polyRef;
  const bool keepOn = m_onMesh;
  if (!im.Place(*this, point, kPlaceReach)) {
    m_position = keep;
    m_polyRef = keepRef;
    m_onMesh = keepOn;
    return false;
  }
  im.LeaveCrowd(*this);  // re-enters at the new place in the next step, towards the same target
  if (m_hasPath) m_arrived = Flat(m_position, m_target) <= std::max(m_stoppingDistance, kArriveMin);
  im.WriteTransform(*this);
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!m_hasPath) return 0.f;
  return m_crowdIndex >= 0 ? m_remaining : glm::distance(m_position, m_target);
}

void NavMeshAgent::SetSpeed(float v) {
  m_speed = v < 0.f ? 0.f : v;
  ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float a) {
  m_acceleration = a < 0.f ? 0.f : a;
  ParamsChanged();
}

void NavMeshAgent::SetRadius(float r) {
  m_radius = r < 0.01f ? 0.01f : r;
  ParamsChanged();
}

void NavMeshAgent::SetAvoidance(bool on) {
  m_avoidance = on;
  ParamsChanged();
}

void NavMeshAgent::ReadFields(const FieldReader& f) {
  float speed = m_speed, radius = m_radius, stop = m_stoppingDistance, accel = m_acceleration;
  f.Read("speed", speed);
  f.Read("radius", radius);
  f.Read("height", m_height);
  f.Read("stoppingDistance", stop);
  f.Read("acceleration", accel);
  f.Read("angularSpeed", m_angularSpeed);
  f.Read("avoidance", m_avoidance);
  if (!(m_height > 0.f)) m_height = 2.f;
  SetSpeed(speed);
  SetRadius(radius);
  SetStoppingDistance(stop);
  SetAcceleration(accel);
}

std::string NavMeshAgent::DumpState() const {
  if (m_isStopped) return "stopped";
  return m_crowdIndex >= 0 ? "walking" : "idle";
}

}  // namespace ll
