/*
 * Moves a body part and legs by formula, blending between motions. Update feeds frame time to
 * Step, which eases bob, swing, frequency and gait towards the targets of the current motion,
 * advances the phase, and then either calls Pose or leaves it to ViewReach. Pose reads only that
 * stored state and the rest poses taken by Bind, so it can run later without a time step.
 * SetTrigger changes only the motion; the easing follows in later steps.
 */
#include "platform/visual/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/visual/ViewReach.h"

namespace ll {
namespace {
bool ParseMotion(std::string_view name, AnimatorMotion& out) {
  if (name == "Idle")
    out = AnimatorMotion::Idle;
  else if (name == "Run")
    out = AnimatorMotion::Run;
  else if (name == "Escape")
    out = AnimatorMotion::Escape;
  else
    return false;
  return true;
}
}  // namespace

const char* Animator::MotionName() const {
  switch (m_motion) {
    case AnimatorMotion::Idle:
      return "Idle";
    case AnimatorMotion::Run:
      return "Run";
    case AnimatorMotion::Escape:
      return "Escape";
  }
  return "Idle";
}

void Animator::SetTrigger(std::string_view name) {
  // ParseMotion writes its output only on a match, so a failed call leaves the current motion as
  // it was.
  if (!ParseMotion(name, m_motion))
    LogWarning(Format("Animator: unknown trigger \"{0}\" on {1}", name, GetGameObject().GetName()));
}

void Animator::Bind() {
  // Set before the lookups, so a missing child is warned about once and not on every step; it is
  // not searched for again.
  m_bound = true;
  auto bindPart = [&](const std::string& path, Part& part) {
    GameObject* g = GetGameObject().Find(path);
    if (!g) {
      LogWarning(Format("Animator: {0} has no child \"{1}\"", GetGameObject().GetName(), path));
      return;
    }
    part.node = g;
    // Pose writes rest plus offset, never current plus offset, so the movement cannot build up
    // drift over frames.
    part.restPosition = g->GetTransform().LocalPosition();
    part.restRotation = g->GetTransform().LocalRotation();
  };
  m_reach = LocalReach(GetGameObject());
  if (!body.empty()) bindPart(body, m_body);
  m_legs.assign(legs.size(), Part{});
  for (size_t i = 0; i < legs.size(); ++i) bindPart(legs[i], m_legs[i]);
}

void Animator::Awake() {
  if (!m_bound) Bind();
}

void Animator::Step(float dt) {
  // Step is public and may be called before Awake has bound the parts.
  if (!m_bound) Bind();
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(dt > 0.f)) return;
  float bobT = idleBob, swingT = 0.f, freqT = idleFrequency, gaitT = 0.f;
  if (m_motion == AnimatorMotion::Run) {
    bobT = runBob;
    swingT = legSwing;
    freqT = runFrequency;
    gaitT = 1.f;
  } else if (m_motion == AnimatorMotion::Escape) {
    // With the default fields Escape aims at a bob of 0.075, a swing of 33.6 degrees and a
    // frequency of 3.96 Hz.
    bobT = runBob * 1.25f;
    swingT = legSwing * 1.2f;
    freqT = runFrequency * escapeSpeed;
    gaitT = 1.f;
  }
  // Exponential approach: the same easing whatever the frame rate.
  if (!(dt == m_kDt && blendTime == m_kBlend)) {  // one exp for a steady frame time
    m_kDt = dt;
    m_kBlend = blendTime;
    // A step as long as blendTime covers about 63% of the gap, and two half steps cover the same.
    // A blendTime of zero or less jumps straight to the target.
    m_k = blendTime > 0.f ? 1.f - std::exp(-dt / blendTime) : 1.f;
  }
  const float k = m_k;
  m_bob += (bobT - m_bob) * k;
  m_swing += (swingT - m_swing) * k;
  m_freq += (freqT - m_freq) * k;
  m_gait += (gaitT - m_gait) * k;
  // The phase is accumulated from the eased frequency, so changing motion alters the speed without
  // a jump in the pose. Wrapping keeps the value small and the sine precise.
  m_phase = std::fmod(m_phase + glm::two_pi<float>() * m_freq * dt, glm::two_pi<float>());

  const Transform& t = GetTransform();
  const glm::vec3 s = t.LossyScale();
  const glm::vec3 at = t.Position();
  // The largest axis scale is used, so the sphere still covers the meshes under uneven scaling.
  const float reach = m_reach * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  if (!ViewReach::Current().MayShow(at, reach)) {
    ViewReach::Skip(*this, 0, at, reach, [](Component& c, int) { static_cast<Animator&>(c).Pose(); });
    return;
  }
  Pose();
}

void Animator::Pose() {
  // Null when `body` is empty or its child was not found.
  if (GameObject* b = m_body.node.get()) {
    // Idle breathes smoothly; the gait hops (|sin| peaks twice per stride).
    const float breathe = 0.5f - 0.5f * std::cos(m_phase);
    const float hop = std::abs(std::sin(m_phase));
    const float y = m_bob * ((1.f - m_gait) * breathe + m_gait * hop);
    b->GetTransform().SetLocalPosition(m_body.restPosition + glm::vec3(0.f, y, 0.f));
  }
  // Even legs swing one way, odd ones the other: two swings a frame, whatever the legs.
  glm::quat swing[2];
  // With a single leg the second rotation is not computed, and no leg reads it.
  for (int p = 0; p < 2 && static_cast<size_t>(p) < m_legs.size(); ++p) {
    const float a = m_swing * std::sin(m_phase + (p ? glm::pi<float>() : 0.f));
    swing[p] = glm::angleAxis(glm::radians(a), glm::vec3(1, 0, 0));
  }
  for (size_t i = 0; i < m_legs.size(); ++i) {
    GameObject* leg = m_legs[i].node.get();
    if (!leg) continue;
    // The swing is multiplied on the right, so it turns about the X axis of the leg's rest
    // orientation.
    leg->GetTransform().SetLocalRotation(m_legs[i].restRotation * swing[i % 2]);
  }
}

void Animator::Update() { Step(Clock::Main().DeltaTime()); }

void Animator::ReadFields(const FieldReader& f) {
  f.Read("body", body);
  f.Read("legs", legs);
  f.Read("idleBob", idleBob);
  f.Read("runBob", runBob);
  f.Read("legSwing", legSwing);
  f.Read("idleFrequency", idleFrequency);
  f.Read("runFrequency", runFrequency);
  f.Read("escapeSpeed", escapeSpeed);
  f.Read("blendTime", blendTime);
  if (f.Has("state")) {
    std::string s;
    f.Read("state", s);
    if (!ParseMotion(s, m_motion)) LogWarning(Format("Animator: unknown state \"{0}\"; Idle kept", s));
  }
}

}  // namespace ll
