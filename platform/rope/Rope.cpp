// RopeSim (verlet integration, segment constraints, pay-out) and the Rope component.
#include "platform/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// ---- RopeSim ----

float RopeSim::TargetLength(const glm::vec3& a, const glm::vec3& b) const {
  // A rest length of 2 with slack 0.05 gives 2 for ends 1 apart, and 4 x 1.05 = 4.2 for ends 4
  // apart.
  return std::max(m_restLength, glm::distance(a, b) * (1.f + m_slack));
}

void RopeSim::Reset(const glm::vec3& a, const glm::vec3& b) {
  m_length = TargetLength(a, b);
  m_points.resize(static_cast<size_t>(m_segments) + 1);
  for (int i = 0; i <= m_segments; ++i)
    m_points[static_cast<size_t>(i)] = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(m_segments));
  // Equal current and previous positions mean zero velocity to the verlet step, and a zero last
  // step makes the next Substep use a time ratio of 1.
  m_prev = m_points;
  m_lastStep = 0.f;
}

void RopeSim::SetSegmentCount(int n) {
  n = std::clamp(n, 1, kMaxSegments);
  // An unchanged count returns early, so the rope keeps its shape and motion.
  if (n == m_segments) return;
  m_segments = n;
  if (!m_points.empty()) Reset(m_points.front(), m_points.back());
}

float RopeSim::CurrentLength() const {
  float len = 0.f;
  for (size_t i = 1; i < m_points.size(); ++i) len += glm::distance(m_points[i - 1], m_points[i]);
  return len;
}

void RopeSim::Step(float dt, const glm::vec3& a, const glm::vec3& b) {
  // One non-finite end would spread through Fit to the neighbouring points and stay in the state.
  if (!Finite(a) || !Finite(b)) return;  // a broken end position is ignored this frame
  if (m_points.empty()) {
    Reset(a, b);
    return;
  }
  const float jump = std::max(glm::distance(a, m_points.front()), glm::distance(b, m_points.back()));
  // The limit is the larger of the old length and the one the new ends call for. Swinging the rope
  // over such a gap would give the points a huge velocity.
  if (jump > std::max(m_length, TargetLength(a, b))) {
    Reset(a, b);
    return;
  }
  // Written as a negation so that a NaN dt also lands here; nothing is integrated and m_lastStep
  // stays.
  if (!(dt > 0.f)) {
    m_length = TargetLength(a, b);
    Fit(a, b);
    return;
  }
  // The small offset keeps rounding from adding a substep: a dt of 0.05 gives 3, not 4. A tiny dt
  // can give 0, hence the max with 1 below. Beyond 8 substeps h grows past kMaxStep instead.
  const int n = std::min(8, static_cast<int>(std::ceil(dt / kMaxStep - 1e-3f)));
  const float h = dt / static_cast<float>(std::max(n, 1));
  // The ends move in straight lines through the substeps.
  const glm::vec3 a0 = m_points.front(), b0 = m_points.back();
  // The old ends were copied above because each Substep overwrites the first and last points.
  for (int i = 1; i <= std::max(n, 1); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(std::max(n, 1));
    Substep(h, glm::mix(a0, a, t), glm::mix(b0, b, t));
  }
}

void RopeSim::Substep(float h, const glm::vec3& a, const glm::vec3& b) {
  m_length = TargetLength(a, b);
  // The stored displacement covers the previous substep, so it is rescaled to this one. Going from
  // 1/60 s to 1/120 s halves it; damping 2 then makes keep (1 - 2/120) x 0.5, about 0.49.
  const float ratio = m_lastStep > 0.f ? h / m_lastStep : 1.f;
  const float keep = std::max(0.f, 1.f - m_damping * h) * ratio;
  const glm::vec3 accel = m_gravity * h * h;
  // Only the inner points move freely; a one-segment rope has none.
  for (size_t i = 1; i + 1 < m_points.size(); ++i) {
    const glm::vec3 p = m_points[i];
    m_points[i] = p + (p - m_prev[i]) * keep + accel;
    m_prev[i] = p;
  }
  m_prev.front() = m_points.front();
  m_prev.back() = m_points.back();
  Fit(a, b);
  m_lastStep = h;
}

// Pins the ends and pulls every segment back to its length, a few passes both ways.
void RopeSim::Fit(const glm::vec3& a, const glm::vec3& b) {
  // Needs at least one point, or the subtraction wraps; Step lays an empty rope before it gets
  // here.
  const size_t last = m_points.size() - 1;
  const float seg = SegmentLength();
  m_points.front() = a;
  m_points.back() = b;
  for (int it = 0; it < m_iterations; ++it) {
    // Alternating the direction carries corrections inward from both pinned ends.
    const bool forward = (it % 2) == 0;
    for (size_t k = 0; k < last; ++k) {
      const size_t i = forward ? k : last - 1 - k;
      glm::vec3& p = m_points[i];
      glm::vec3& q = m_points[i + 1];
      const glm::vec3 d = q - p;
      const float len = glm::length(d);
      // Coincident points give no direction to correct along, and dividing by len would blow up.
      if (len < 1e-6f) continue;
      // With len 1.5 and seg 1, corr is 0.5 long, shared as 0.25 each between two free points. A
      // segment that is too short gives a negative factor and is pushed apart.
      const glm::vec3 corr = d * ((len - seg) / len);
      const bool pinP = i == 0, pinQ = i + 1 == last;
      if (pinP && pinQ) continue;
      if (pinP)
        q -= corr;
      else if (pinQ)
        p += corr;
      else {
        p += corr * 0.5f;
        q -= corr * 0.5f;
      }
    }
  }
}

// ---- Rope ----

bool Rope::ValidEnd(int end) const {
  LL_ASSERT(end == 0 || end == 1);  // the ends are the code's own constants
  if (end == 0 || end == 1) return true;
  LogWarning(Format("rope: end {0} does not exist (0 or 1)", end));
  return false;
}

void Rope::SetTarget(int end, GameObject* node) {
  if (!ValidEnd(end)) return;
  EndPin& e = m_ends[end];
  e.node = node;
  e.pin = node ? Pin::Node : Pin::Self;
  // Recorded at once, so the end has a last known position even if the node goes before the first
  // Resolve.
  if (node) e.point = node->GetTransform().Position();
}

void Rope::SetTargetPoint(int end, const glm::vec3& world) {
  if (!ValidEnd(end)) return;
  m_ends[end].pin = Pin::Point;
  m_ends[end].node.Reset();
  m_ends[end].point = world;
}

GameObject* Rope::GetTarget(int end) const {
  if (end != 0 && end != 1) return nullptr;
  return m_ends[end].pin == Pin::Node ? m_ends[end].node.get() : nullptr;
}

// Refreshes the remembered point while the node lives; EndPosition gives the same answer without
// storing it.
glm::vec3 Rope::Resolve(EndPin& e) {
  switch (e.pin) {
    case Pin::Self:
      return GetTransform().Position();
    case Pin::Node:
      if (GameObject* g = e.node.get()) e.point = g->GetTransform().Position();
      return e.point;  // a destroyed node leaves the end where it was last
    case Pin::Point:
      return e.point;
  }
  return e.point;
}

glm::vec3 Rope::EndPosition(int end) const {
  if (end != 0 && end != 1) return glm::vec3(0.f);
  const EndPin& e = m_ends[end];
  if (e.pin == Pin::Self) return GetTransform().Position();
  if (e.pin == Pin::Node)
    if (GameObject* g = e.node.get()) return g->GetTransform().Position();
  return e.point;
}

void Rope::Start() {
  // Start and LateUpdate share m_laid, so whichever runs first lays the rope and the other leaves
  // it alone.
  if (m_laid) return;
  m_sim.Reset(Resolve(m_ends[0]), Resolve(m_ends[1]));
  m_laid = true;
}

void Rope::LateUpdate() {
  const glm::vec3 a = Resolve(m_ends[0]), b = Resolve(m_ends[1]);
  if (!m_laid) {
    m_sim.Reset(a, b);
    m_laid = true;
    return;
  }
  m_sim.Step(Clock::Main().DeltaTime(), a, b);
}

void Rope::ReadFields(const FieldReader& f) {
  // Locals start from the current settings, so a field that Read leaves untouched keeps its value.
  int segments = m_sim.SegmentCount(), iterations = m_sim.Iterations();
  float rest = m_sim.RestLength(), slack = m_sim.Slack(), damping = m_sim.Damping();
  glm::vec3 gravity = m_sim.Gravity();
  f.Read("segments", segments);
  f.Read("restLength", rest);
  f.Read("slack", slack);
  f.Read("iterations", iterations);
  f.Read("damping", damping);
  f.Read("gravity", gravity);
  f.Read("thickness", m_thickness);
  f.Read("color", m_color);
  f.Read("outline", m_outline);
  f.Read("outlineColor", m_outlineColor);
  // The negated test turns NaN as well as negatives into 0.
  if (!(m_outline >= 0.f)) m_outline = 0.f;
  // Warned about here because SetSegmentCount clamps silently.
  if (segments < 1 || segments > RopeSim::kMaxSegments)
    LogWarning(Format("rope: segments {0} out of range 1..{1}; clamped", segments, RopeSim::kMaxSegments));
  m_sim.SetSegmentCount(segments);
  m_sim.SetRestLength(rest);
  m_sim.SetSlack(slack);
  m_sim.SetIterations(iterations);
  m_sim.SetDamping(damping);
  m_sim.SetGravity(gravity);
  // Read wrote the member directly; passing it through the setter turns a negative or NaN
  // thickness into 0.
  SetThickness(m_thickness);
}

}  // namespace ll
