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
constexpr float kArriveMin = 0.05f;  // arrival tolerance when stoppingDistance is 0
constexpr float kPlaceReach = 5.f;   // how far a placed or warped agent may be from the mesh
constexpr float kSlideMax = 1.f;     // moves up to this long a frame slide along the surface;
                                     // longer ones are jumps to the nearest walkable point
constexpr float kStallTime = 0.5f;   // no progress this long near the goal ends the walk

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

// ---- registry and placement ----

void NavWorld::Impl::Register(NavMeshAgent* a) {
  a->m_registered = true;
  a->m_slot = static_cast<int>(agents.size());
  agents.push_back(a);
  a->m_crowd = -1;
  a->m_crowdIndex = -1;
  a->m_onMesh = false;
  a->m_lastLocal = a->GetTransform().LocalPosition();
  if (mesh && Place(*a, a->GetTransform().Position(), kPlaceReach)) WriteTransform(*a);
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
  for (NavMeshAgent* a : agents) {
    a->m_crowd = -1;
    a->m_crowdIndex = -1;
    a->m_velocity = glm::vec3(0.f);
    a->m_onMesh = false;
    if (!mesh) continue;
    if (Place(*a, a->GetTransform().Position(), kPlaceReach)) WriteTransform(*a);
    if (a->m_hasPath && !Project(a->m_target, glm::vec3(kPlaceReach), &a->m_targetRef, &a->m_target))
      a->m_hasPath = false;
  }
}

void NavWorld::Impl::WriteTransform(NavMeshAgent& a) {
  Transform& t = a.GetTransform();
  t.SetPosition(a.m_position);
  a.m_lastLocal = t.LocalPosition();
}

// ---- crowd membership ----

// Near crowd for agents close to the focus (or every agent without one), else the far crowd
// with the fewest agents. A margin keeps agents on the focus edge from switching every frame.
int NavWorld::Impl::WantedCrowd(const NavMeshAgent& a) const {
  if (!focusOn || !crowds[1].crowd) return 0;
  const float r = a.m_crowd == 0 ? focusRadius * 1.1f + 1.f : focusRadius;
  const glm::vec2 d(a.m_position.x - focus.x, a.m_position.z - focus.z);
  if (glm::dot(d, d) <= r * r) return 0;
  if (a.m_crowd > 0) return a.m_crowd;
  int best = 1;
  for (int i = 2; i <= kFarCrowds; ++i)
    if (crowds[i].crowd && crowds[i].count < crowds[best].count) best = i;
  return best;
}

void NavWorld::Impl::FillParams(const NavMeshAgent& a, dtCrowdAgentParams& p) const {
  p = dtCrowdAgentParams{};
  p.radius = std::min(a.m_radius, settings.maxAgentRadius);
  p.height = a.m_height;
  p.maxAcceleration = a.m_acceleration;
  p.maxSpeed = a.m_speed;
  p.collisionQueryRange = p.radius * 8.f;
  p.pathOptimizationRange = p.radius * 30.f;
  // No separation force: it holds agents whose goals lie close together short of their goals.
  p.separationWeight = 0.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.m_avoidance && a.m_crowd <= 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;  // far crowds skip it
  p.obstacleAvoidanceType = 0;  // the low-quality (11 samples) set-up
  p.queryFilterType = 0;
}

bool NavWorld::Impl::GrowCrowd(int set) {
  CrowdSet& c = crowds[set];
  const int cap = static_cast<int>(c.owners.size());
  const int limit = CapacityLimit(set);
  if (!c.crowd || cap >= limit) return false;
  CrowdSet fresh;
  if (!InitCrowd(fresh, std::min(limit, std::max(32, cap * 2)))) return false;
  std::vector<NavMeshAgent*> movers;
  std::vector<glm::vec3> pace;
  for (NavMeshAgent* a : c.owners) {
    if (a) {
      movers.push_back(a);
      pace.push_back(a->m_velocity);
    }
  }
  for (NavMeshAgent* a : movers) LeaveCrowd(*a);
  dtFreeCrowd(c.crowd);
  fresh.pendingDt = c.pendingDt;
  c = std::move(fresh);
  for (size_t i = 0; i < movers.size(); ++i) {
    NavMeshAgent& a = *movers[i];
    EnterCrowd(a, set);
    if (a.m_crowd < 0) continue;
    dtCrowdAgent* ag = c.crowd->getEditableAgent(a.m_crowdIndex);
    for (int k = 0; k < 3; ++k) ag->vel[k] = ag->nvel[k] = ag->dvel[k] = (&pace[i].x)[k];
    a.m_velocity = pace[i];
  }
  return true;
}

void NavWorld::Impl::EnterCrowd(NavMeshAgent& a, int set) {
  CrowdSet& c = crowds[set];
  if (!c.crowd) return;  // no crowd for this set yet
  if (c.count >= static_cast<int>(c.owners.size())) GrowCrowd(set);
  a.m_crowd = set;  // FillParams reads it
  dtCrowdAgentParams p;
  FillParams(a, p);
  const int idx = c.crowd->addAgent(&a.m_position.x, &p);
  if (idx < 0) {
    a.m_crowd = -1;
    if (!a.m_warned) {
      a.m_warned = true;
      LogWarning(Format("navigation: more than {0} agents walk at once; \"{1}\" waits", settings.maxAgents,
                        a.GetGameObject().GetName()));
    }
    return;
  }
  a.m_crowdIndex = idx;
  a.m_paramsDirty = false;
  a.m_bestRemaining = 1e30f;
  a.m_stallTime = 0.f;
  c.owners[static_cast<size_t>(idx)] = &a;
  c.crowd->requestMoveTarget(idx, a.m_targetRef, &a.m_target.x);
  ++c.count;
  ++walking;
}

void NavWorld::Impl::LeaveCrowd(NavMeshAgent& a) {
  a.m_velocity = glm::vec3(0.f);
  if (a.m_crowd < 0) return;
  CrowdSet& c = crowds[a.m_crowd];
  if (c.crowd) c.crowd->removeAgent(a.m_crowdIndex);
  if (static_cast<size_t>(a.m_crowdIndex) < c.owners.size()) c.owners[static_cast<size_t>(a.m_crowdIndex)] = nullptr;
  --c.count;
  --walking;
  a.m_crowd = -1;
  a.m_crowdIndex = -1;
}

// ---- the frame step ----

void NavWorld::Impl::FollowGameMoves(NavMeshAgent& a) {
  Transform& t = a.GetTransform();
  const glm::vec3 local = t.LocalPosition();
  if (local == a.m_lastLocal) return;
  a.m_lastLocal = local;
  if (!SlideTo(a, t.Position())) return;  // far from any walkable ground: left where the game put it
  LeaveCrowd(a);                          // the crowd owns positions: re-enter at the new one
  WriteTransform(a);
}

namespace {
// Remaining path length: along the next corners, then straight to the end of the path.
float RemainingAlongCorners(const dtCrowdAgent& ag, const glm::vec3& pos) {
  float rem = 0.f;
  glm::vec3 from = pos;
  for (int i = 0; i < ag.ncorners; ++i) {
    const glm::vec3 c(ag.cornerVerts[i * 3], ag.cornerVerts[i * 3 + 1], ag.cornerVerts[i * 3 + 2]);
    rem += glm::distance(from, c);
    from = c;
    if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) return rem;
  }
  const float* end = ag.corridor.getTarget();
  return rem + glm::distance(from, glm::vec3(end[0], end[1], end[2]));
}

// First point of the move prev -> next within `stop` (horizontally) of `goal`, if any. A step
// may pass the goal between two samples (far crowds take long steps).
bool EntersStopCircle(const glm::vec3& prev, const glm::vec3& next, const glm::vec3& goal, float stop, glm::vec3* at) {
  const glm::vec2 p(prev.x - goal.x, prev.z - goal.z), d(next.x - prev.x, next.z - prev.z);
  const float a = glm::dot(d, d), b = 2.f * glm::dot(p, d), c = glm::dot(p, p) - stop * stop;
  if (c <= 0.f) {
    *at = prev;
    return true;
  }
  const float disc = b * b - 4.f * a * c;
  if (a < 1e-12f || disc < 0.f) return false;
  const float t = (-b - std::sqrt(disc)) / (2.f * a);
  if (t < 0.f || t > 1.f) return false;
  *at = prev + (next - prev) * t;
  return true;
}
}  // namespace

void NavWorld::Impl::ReadBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowds[a.m_crowd].crowd->getAgent(a.m_crowdIndex);
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.m_hasPath = false;
    LeaveCrowd(a);
    return;
  }
  const glm::vec3 prev = a.m_position;
  const unsigned int prevRef = a.m_polyRef;
  a.m_position = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
  a.m_polyRef = ag->corridor.getFirstPoly();
  a.m_velocity = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);

  bool arrived = false;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const float rem = RemainingAlongCorners(*ag, a.m_position);
    // Stop a little inside the stopping distance, so that a caller testing "distance to my
    // target <= stoppingDistance" (with the mesh a few centimetres off its y) sees the arrival.
    const float stop = a.m_stoppingDistance > 2.f * kArriveMin ? a.m_stoppingDistance - kArriveMin : kArriveMin;
    const float* e = ag->corridor.getTarget();
    const glm::vec3 end(e[0], e[1], e[2]);
    glm::vec3 at;
    if (rem <= stop + glm::distance(prev, a.m_position) && EntersStopCircle(prev, a.m_position, end, stop, &at)) {
      arrived = true;
      a.m_position = prev;  // from the last sample to the stop point, on the surface
      a.m_polyRef = prevRef;
      SlideTo(a, at);
    } else {
      // Another walking agent standing on the goal holds this one off it: near the goal, no
      // progress for a while ends the walk too (hasArrived tells).
      if (rem < a.m_bestRemaining - 0.01f) {
        a.m_bestRemaining = rem;
        a.m_stallTime = 0.f;
      } else {
        a.m_stallTime += dt;
      }
      arrived = rem <= stop + 2.f * a.m_radius && a.m_stallTime >= kStallTime;
    }
    a.m_remaining = arrived ? Flat(a.m_position, end) : rem;
  } else {
    a.m_remaining = glm::distance(a.m_position, a.m_target);  // path still being searched
  }
  WriteTransform(a);

  const float v = glm::length(glm::vec2(a.m_velocity.x, a.m_velocity.z));
  if (!arrived && v > 0.05f && a.m_angularSpeed > 0.f) {
    Transform& t = a.GetTransform();
    glm::vec3 eul = t.EulerAngles();
    const float want = glm::degrees(std::atan2(a.m_velocity.x, a.m_velocity.z));
    const float diff = std::fmod(want - eul.y + 540.f, 360.f) - 180.f;
    const float step = a.m_angularSpeed * dt;
    eul.y += std::clamp(diff, -step, step);
    t.SetEulerAngles(eul);
  }
  if (arrived) {
    a.m_arrived = true;
    LeaveCrowd(a);
  }
}

void NavWorld::Impl::StepCrowd(int set, float dt) {
  CrowdSet& c = crowds[set];
  if (!c.crowd || c.count == 0 || !(dt > 0.f)) return;
  c.crowd->update(dt, nullptr);
  // Owners in crowd-index order; ReadBack may remove the agent it reads (arrival).
  for (size_t i = 0; i < c.owners.size(); ++i)
    if (NavMeshAgent* a = c.owners[i]) ReadBack(*a, dt);
}

void NavWorld::Impl::Update(float dt) {
  if (!(dt > 0.f) || !mesh) return;
  ++frame;
  for (NavMeshAgent* a : agents) {
    FollowGameMoves(*a);
    const bool wants = a->m_onMesh && a->m_hasPath && !a->m_isStopped && !a->m_arrived;
    if (!wants) {
      if (a->m_crowd >= 0) LeaveCrowd(*a);
      continue;
    }
    const int set = WantedCrowd(*a);
    if (a->m_crowd != set) {
      const glm::vec3 v = a->m_velocity;  // moving between crowds keeps the pace
      if (a->m_crowd >= 0) LeaveCrowd(*a);
      EnterCrowd(*a, set);
      if (a->m_crowd >= 0) {
        dtCrowdAgent* ag = crowds[set].crowd->getEditableAgent(a->m_crowdIndex);
        for (int k = 0; k < 3; ++k) ag->vel[k] = ag->nvel[k] = ag->dvel[k] = (&v.x)[k];
        a->m_velocity = v;
      }
    } else if (a->m_paramsDirty) {
      dtCrowdAgentParams p;
      FillParams(*a, p);
      crowds[set].crowd->updateAgentParameters(a->m_crowdIndex, &p);
      a->m_paramsDirty = false;
    }
  }
  for (int i = 1; i <= kFarCrowds; ++i) crowds[i].pendingDt += dt;
  StepCrowd(0, dt);
  const int far = 1 + static_cast<int>(frame % kFarCrowds);
  StepCrowd(far, crowds[far].pendingDt);
  crowds[far].pendingDt = 0.f;
}

// ---- the component ----

NavMeshAgent::~NavMeshAgent() {
  if (!m_registered) return;
  if (NavWorld* w = NavWorld::Existing()) w->GetImpl().Unregister(this);
}

void NavMeshAgent::OnEnable() { NavWorld::Main().GetImpl().Register(this); }

void NavMeshAgent::OnDisable() {
  if (!m_registered) return;
  if (NavWorld* w = NavWorld::Existing()) w->GetImpl().Unregister(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
  NavWorld* w = NavWorld::Existing();
  if (!m_registered || !w || !w->HasMesh() || !m_onMesh) {
    if (!m_warned) {
      m_warned = true;
      LogWarning(
          Format("navigation: \"{0}\" is not on a navigation mesh; SetDestination ignored", GetGameObject().GetName()));
    }
    return false;
  }
  NavWorld::Impl& im = w->GetImpl();
  dtPolyRef ref = 0;
  glm::vec3 target;
  const float reach = std::max(4.f, m_radius * 4.f);
  if (!im.Project(point, glm::vec3(reach, std::max(reach, m_height * 2.f), reach), &ref, &target)) return false;
  m_target = target;
  m_targetRef = ref;
  m_hasPath = true;
  m_remaining = glm::distance(m_position, m_target);
  m_arrived = m_remaining <= std::max(m_stoppingDistance, kArriveMin);
  if (m_crowd >= 0) {
    if (m_arrived)
      im.LeaveCrowd(*this);
    else
      im.crowds[m_crowd].crowd->requestMoveTarget(m_crowdIndex, ref, &target.x);
  }
  return true;
}

void NavMeshAgent::SetStopped(bool stopped) {
  m_isStopped = stopped;
  if (stopped && m_crowd >= 0)
    if (NavWorld* w = NavWorld::Existing()) w->GetImpl().LeaveCrowd(*this);
}

void NavMeshAgent::ResetPath() {
  m_hasPath = false;
  m_arrived = false;
  m_remaining = 0.f;
  if (m_crowd >= 0)
    if (NavWorld* w = NavWorld::Existing()) w->GetImpl().LeaveCrowd(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
  NavWorld* w = NavWorld::Existing();
  if (!m_registered || !w || !w->HasMesh()) return false;
  NavWorld::Impl& im = w->GetImpl();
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

float NavMeshAgent::RemainingDistance() const {
  if (!m_hasPath) return 0.f;
  return m_crowd >= 0 ? m_remaining : glm::distance(m_position, m_target);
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
  return m_crowd >= 0 ? "walking" : "idle";
}

}  // namespace ll
