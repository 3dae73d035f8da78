// Rope: a verlet rope whose two ends are pinned to moving nodes or points, for lassos and
// leads. Index: RopeSim (the simulation, usable alone), Rope (the component that runs it every
// frame and holds what the renderer draws).
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/visual/VisualList.h"

namespace ll {

class GameObject;

// Points 0..n of an n-segment rope. Each step integrates the free points (verlet, gravity,
// damping) and then pulls segments back to their length; both ends are pinned exactly.
// The rope is max(restLength, end distance x (1 + slack)) long: it pays out as the ends part and
// takes the slack back as they close, down to restLength.
class RopeSim {
 public:
  static constexpr int kMaxSegments = 256;
  static constexpr float kMaxStep = 1.f / 60.f;  // longer frames run in equal substeps

  // Lays the rope straight from a to b, at rest.
  void Reset(const glm::vec3& a, const glm::vec3& b);
  // Advances dt seconds with the ends pinned at a and b (dt <= 0 only re-pins and re-fits).
  // An end that jumps farther than the rope's length in one call re-lays the rope straight.
  void Step(float dt, const glm::vec3& a, const glm::vec3& b);

  // Segment count 1..kMaxSegments (clamped); re-lays the rope between its current ends.
  void SetSegmentCount(int n);
  int SegmentCount() const { return m_segments; }
  void SetRestLength(float length) { m_restLength = length > 0.f ? length : 0.f; }
  float RestLength() const { return m_restLength; }
  void SetSlack(float slack) { m_slack = slack > 0.f ? slack : 0.f; }
  float Slack() const { return m_slack; }
  void SetGravity(const glm::vec3& g) { m_gravity = g; }
  glm::vec3 Gravity() const { return m_gravity; }
  // Constraint passes per substep, 1..64 (clamped).
  void SetIterations(int n) { m_iterations = n < 1 ? 1 : (n > 64 ? 64 : n); }
  int Iterations() const { return m_iterations; }
  // Share of the points' speed lost per second, 0 or more.
  void SetDamping(float d) { m_damping = d > 0.f ? d : 0.f; }
  float Damping() const { return m_damping; }

  // World positions of the points, start end first; empty until the first Reset or Step.
  const std::vector<glm::vec3>& Points() const { return m_points; }
  // Target length of the whole rope and of one segment after the last step.
  float Length() const { return m_length; }
  float SegmentLength() const { return m_segments > 0 ? m_length / static_cast<float>(m_segments) : 0.f; }
  // Length of the polyline through the points now (at least the end distance).
  float CurrentLength() const;

 private:
  void Substep(float h, const glm::vec3& a, const glm::vec3& b);
  void Fit(const glm::vec3& a, const glm::vec3& b);
  float TargetLength(const glm::vec3& a, const glm::vec3& b) const;

  int m_segments{12};
  float m_restLength{2.f};
  float m_slack{0.05f};
  glm::vec3 m_gravity{0.f, -9.81f, 0.f};
  int m_iterations{12};
  float m_damping{2.f};
  float m_length{2.f};
  float m_lastStep{0.f};  // previous substep, for the time-corrected verlet
  std::vector<glm::vec3> m_points;
  std::vector<glm::vec3> m_prev;
};

// A rope drawn between two ends, simulated every frame in LateUpdate (after the objects it is
// tied to have moved). End 0 is the start, end 1 the end; each is pinned to a target node's
// world position, or to a fixed world point, or, with neither, to this object's own position.
// A target that is destroyed leaves its end where it was last.
// Template fields: "segments" (int, 12), "restLength" (2), "slack" (0.05), "iterations" (12),
// "damping" (2 per second), "gravity" ([x,y,z], [0,-9.81,0]), and for the renderer "thickness"
// (0.04) and "color" ([r,g,b,a] or "#RRGGBB", a rope brown), "outline" (0: none; the width of
// a dark edge drawn each side of the rope, so that it stands out on light and dark ground)
// and "outlineColor" (a dark brown).
class Rope : public Component {
 public:
  LL_COMPONENT(Rope)
  ~Rope() override { m_list.Leave(); }

  // Every enabled rope on an active object (the renderer draws these).
  static const std::vector<Rope*>& All() { return VisualList<Rope>::All(); }

  // Ties an end (0 or 1) to a node; nullptr unties it (it then follows this object).
  void SetTarget(int end, GameObject* node);
  // Pins an end (0 or 1) to a fixed world point.
  void SetTargetPoint(int end, const glm::vec3& world);
  GameObject* GetTarget(int end) const;
  // Where the end is pinned now.
  glm::vec3 EndPosition(int end) const;

  // World points for drawing (segments + 1 of them once the rope has run a frame).
  const std::vector<glm::vec3>& Points() const { return m_sim.Points(); }
  RopeSim& Sim() { return m_sim; }
  const RopeSim& Sim() const { return m_sim; }
  int Segments() const { return m_sim.SegmentCount(); }
  void SetSegments(int n) { m_sim.SetSegmentCount(n); }
  float Thickness() const { return m_thickness; }
  void SetThickness(float t) { m_thickness = t > 0.f ? t : 0.f; }
  glm::vec4 GetColor() const { return m_color; }
  void SetColor(const glm::vec4& c) { m_color = c; }
  float GetOutline() const { return m_outline; }
  glm::vec4 OutlineColor() const { return m_outlineColor; }

  void ReadFields(const FieldReader& fields) override;
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }

 private:
  friend class VisualList<Rope>;
  VisualList<Rope> m_list;
  enum class Pin { Self, Node, Point };
  struct EndPin {
    Pin pin{Pin::Self};
    Ref<GameObject> node;
    glm::vec3 point{0.f};  // the fixed point, or the node's last known position
  };
  bool ValidEnd(int end) const;
  glm::vec3 Resolve(EndPin& e);

  EndPin m_ends[2];
  RopeSim m_sim;
  float m_thickness{0.04f};
  glm::vec4 m_color{0.55f, 0.40f, 0.22f, 1.f};
  float m_outline{0.f};
  glm::vec4 m_outlineColor{0.18f, 0.1f, 0.05f, 1.f};
  bool m_laid{false};
};

// Adds the template names of this module's components (Rope); main thread, at start-up.
void RegisterRopeComponents();

}  // namespace ll
