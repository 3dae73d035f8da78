/*
 * Simulates particles on the CPU in world space. Update picks scaled or unscaled time and hands it
 * to Simulate, which ages and moves the live particles, emits new ones while a play runs, and
 * finally checks whether the stop action is due. Both the burst from Play and the timed emission
 * go through Emit, which fills m_particles up to the cap. All randomness comes from m_rng, so a
 * given seed, starting state, transform and series of time steps repeat the same effect.
 */
#include "platform/visual/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {
constexpr int kMaxParticlesCap = 10000;

// A unit vector inside a cone of half-angle `spreadDeg` around `axis`, uniform over the cap.
glm::vec3 ConeDirection(const glm::vec3& axis, float spreadDeg, float u, float v) {
  // `axis` must be unit length, and u and v lie in [0, 1).
  const float cosMax = std::cos(glm::radians(std::clamp(spreadDeg, 0.f, 180.f)));
  // Equal steps of the cosine cover equal areas of the sphere, which keeps directions from
  // crowding at the axis. With a spread of 90, cosMax is 0 and u = 0.5 gives cosT = 0.5, which is
  // 60 degrees off the axis.
  const float cosT = 1.f - u * (1.f - cosMax);
  // Rounding can push the difference just below zero, and the square root would then be NaN.
  const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
  const float phi = glm::two_pi<float>() * v;
  // The helper vector must not be parallel to the axis, or the cross product vanishes and cannot
  // be normalised; a near-vertical axis therefore uses X.
  glm::vec3 t = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 b1 = glm::normalize(glm::cross(t, axis));
  glm::vec3 b2 = glm::cross(axis, b1);
  return axis * cosT + (b1 * std::cos(phi) + b2 * std::sin(phi)) * sinT;
}
}  // namespace

void ParticleEmitter::Awake() {
  // Clamped before the reserve, since a negative count cast to size_t would ask for a huge
  // allocation.
  maxParticles = std::clamp(maxParticles, 1, kMaxParticlesCap);
  m_particles.reserve(static_cast<size_t>(maxParticles));
  // Each emitter has its own sequence so that effects never shift the game's random numbers.
  Seed(HandleIndex() * 2654435761u + 12345u);
  // Comes after seeding because a burst draws random numbers immediately.
  if (playOnAwake) Play();
}

float ParticleEmitter::Rand01() {
  // xorshift32
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(m_rng >> 8) * (1.f / 16777216.f);
}

// Restarts the timing and re-arms the stop action, but particles of an earlier play live on and
// count towards the cap.
void ParticleEmitter::Play() {
  m_playing = true;
  m_hasPlayed = true;
  m_stopActionDone = false;
  m_playTime = 0.f;
  m_emitDebt = 0.f;
  if (burst > 0) Emit(burst);
}

void ParticleEmitter::Stop() { m_playing = false; }

// m_hasPlayed stays set, so after a play the next Simulate with a positive step can still carry
// out the stop action.
void ParticleEmitter::Clear() {
  m_playing = false;
  m_particles.clear();
}

void ParticleEmitter::Emit(int count) {
  const Transform& t = GetTransform();
  const glm::vec3 origin = t.Position();
  const glm::vec3 axis = glm::normalize(t.Up());
  const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 1, kMaxParticlesCap));
  // Particles beyond the cap are dropped, not postponed.
  for (int i = 0; i < count && m_particles.size() < cap; ++i) {
    Particle p;
    glm::vec3 dir = ConeDirection(axis, spread, Rand01(), Rand01());
    p.position = origin;
    // A spread of 180 gives any direction. The distance is uniform along the radius, so starting
    // points are denser near the centre.
    if (radius > 0.f) p.position += ConeDirection(axis, 180.f, Rand01(), Rand01()) * (radius * Rand01());
    // The random term spans -1 to 1: a speedRandom of 0.3 scales the speed by 0.7 to 1.3.
    p.velocity = dir * speed * (1.f + speedRandom * (2.f * Rand01() - 1.f));
    p.lifetime = std::max(0.01f, lifetime * (1.f + lifetimeRandom * (2.f * Rand01() - 1.f)));
    m_particles.push_back(p);
  }
}

void ParticleEmitter::Simulate(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0.f)) return;
  // Age and move; dead particles are swapped out (order does not matter to the drawing).
  const float damp = drag > 0.f ? std::exp(-drag * dt) : 1.f;
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put after the swap, because the particle moved into this slot has not been
      // stepped yet.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * damp;
    p.position += p.velocity * dt;
    ++i;
  }
  // Emission follows the movement loop, so new particles keep age 0 and their starting position
  // until the next step.
  if (m_playing) {
    m_playTime += dt;
    float emitTime = dt;
    if (!loop && m_playTime >= duration) {
      // Only the part of the step before the end emits: with duration 1.5, a step of 0.2 from 1.4
      // overshoots by 0.1 and emits for 0.1.
      emitTime = std::max(0.f, dt - (m_playTime - duration));
      m_playing = false;
    }
    m_emitDebt += std::max(0.f, rate) * emitTime;
    // The fraction is carried over so that low rates hold at any frame rate: rate 10 with steps of
    // 0.25 owes 2.5, emits 2, then owes 3.0 and emits 3.
    const int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    if (n > 0) Emit(n);
  }
  FinishIfDone();
}

void ParticleEmitter::FinishIfDone() {
  if (!m_hasPlayed || m_stopActionDone || IsAlive() || stopAction == ParticleStopAction::None) return;
  // Limits the action to once per play; Play clears the flag.
  m_stopActionDone = true;
  if (stopAction == ParticleStopAction::Destroy)
    Scene::Main().Destroy(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void ParticleEmitter::Update() {
  const Clock& c = Clock::Main();
  Simulate(unscaledTime ? c.UnscaledDeltaTime() : c.DeltaTime());
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float k = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  return size + (sizeEnd - size) * k;
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
  const float k = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
  return color + (colorEnd - color) * k;
}

// Fields a preset does not mention keep their values: "smoke" leaves duration, and only "sparkle"
// sets stopAction.
bool ParticleEmitter::ApplyPreset(std::string_view name) {
  if (EqualsIgnoreCase(name, "smoke")) {
    // Exhaust: a steady grey puff that rises, grows and fades; started and stopped by the game.
    playOnAwake = false;
    loop = true;
    rate = 14.f;
    burst = 0;
    lifetime = 1.1f;
    lifetimeRandom = 0.25f;
    speed = 0.7f;
    speedRandom = 0.3f;
    spread = 22.f;
    radius = 0.05f;
    size = 0.22f;
    sizeEnd = 0.75f;
    color = {0.82f, 0.82f, 0.84f, 0.75f};
    colorEnd = {0.92f, 0.92f, 0.94f, 0.f};
    gravity = {0.f, 0.5f, 0.f};
    drag = 1.2f;
    maxParticles = 60;
  } else if (EqualsIgnoreCase(name, "dust")) {
    // A one-off cloud of sandy dust that spreads low and settles.
    playOnAwake = false;
    loop = false;
    duration = 1.5f;
    rate = 18.f;
    burst = 28;
    lifetime = 1.6f;
    lifetimeRandom = 0.3f;
    speed = 2.4f;
    speedRandom = 0.4f;
    spread = 80.f;
    radius = 0.6f;
    size = 0.45f;
    sizeEnd = 1.4f;
    color = {0.80f, 0.70f, 0.52f, 0.85f};
    colorEnd = {0.86f, 0.78f, 0.62f, 0.f};
    gravity = {0.f, -0.6f, 0.f};
    drag = 1.8f;
    maxParticles = 120;
  } else if (EqualsIgnoreCase(name, "sparkle")) {
    // A short golden burst that ends itself (the catch effect).
    playOnAwake = true;
    loop = false;
    duration = 0.05f;
    rate = 0.f;
    burst = 26;
    lifetime = 0.7f;
    lifetimeRandom = 0.3f;
    speed = 3.2f;
    speedRandom = 0.4f;
    spread = 180.f;
    radius = 0.1f;
    size = 0.2f;
    sizeEnd = 0.02f;
    color = {1.f, 0.86f, 0.25f, 1.f};
    colorEnd = {1.f, 0.98f, 0.7f, 0.f};
    gravity = {0.f, -5.f, 0.f};
    drag = 0.8f;
    maxParticles = 40;
    stopAction = ParticleStopAction::Destroy;
  } else {
    return false;
  }
  return true;
}

void ParticleEmitter::ReadFields(const FieldReader& f) {
  if (f.Has("preset")) {
    std::string name;
    f.Read("preset", name);
    if (!ApplyPreset(name)) LogWarning(Format("ParticleEmitter: unknown preset \"{0}\"", name));
  }
  f.Read("playOnAwake", playOnAwake);
  f.Read("loop", loop);
  f.Read("duration", duration);
  f.Read("rate", rate);
  f.Read("burst", burst);
  f.Read("lifetime", lifetime);
  f.Read("lifetimeRandom", lifetimeRandom);
  f.Read("speed", speed);
  f.Read("speedRandom", speedRandom);
  f.Read("spread", spread);
  f.Read("radius", radius);
  f.Read("size", size);
  f.Read("sizeEnd", sizeEnd);
  f.Read("color", color);
  f.Read("colorEnd", colorEnd);
  f.Read("gravity", gravity);
  f.Read("drag", drag);
  f.Read("maxParticles", maxParticles);
  f.Read("unscaledTime", unscaledTime);
  if (f.Has("stopAction")) {
    std::string a;
    f.Read("stopAction", a);
    if (EqualsIgnoreCase(a, "none"))
      stopAction = ParticleStopAction::None;
    else if (EqualsIgnoreCase(a, "disable"))
      stopAction = ParticleStopAction::Disable;
    else if (EqualsIgnoreCase(a, "destroy"))
      stopAction = ParticleStopAction::Destroy;
    else
      LogWarning(Format("ParticleEmitter: unknown stopAction \"{0}\"", a));
  }
  // Keeps the random factors in Emit between 0 and 2, so variation alone cannot reverse a
  // particle's speed.
  lifetimeRandom = std::clamp(lifetimeRandom, 0.f, 1.f);
  speedRandom = std::clamp(speedRandom, 0.f, 1.f);
}

std::string ParticleEmitter::DumpState() const {
  return Format("{0} particles={1}", m_playing ? "playing" : "stopped", static_cast<int>(m_particles.size()));
}

}  // namespace ll
