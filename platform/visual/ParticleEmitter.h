// ParticleEmitter: a small CPU particle system (world-space points with velocity, gravity and
// drag, growing or shrinking and fading over their life). It runs headless too; the renderer
// draws the live particles as camera-facing soft discs.
// Template fields: "preset" ("smoke", "dust", "sparkle"; applied first, other fields override),
// "playOnAwake", "loop", "duration" (emission seconds of one play when not looping), "rate"
// (particles per second), "burst" (count emitted at Play), "lifetime", "lifetimeRandom"
// (0..1 fraction), "speed", "speedRandom", "spread" (degrees around the object's up axis;
// 90 a hemisphere, 180 every direction), "radius" (emission sphere), "size", "sizeEnd",
// "color", "colorEnd", "gravity" [x,y,z], "drag" (1/s), "maxParticles", "stopAction"
// ("none", "disable", "destroy": what happens to the object once a play has ended and the
// last particle died), "unscaledTime". Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/visual/VisualList.h"

namespace ll {

struct Particle {
  glm::vec3 position{0.f};
  glm::vec3 velocity{0.f};
  float age{0.f};
  float lifetime{1.f};
};

enum class ParticleStopAction { None = 0, Disable, Destroy };

class ParticleEmitter : public Component {
 public:
  LL_COMPONENT(ParticleEmitter)
  ~ParticleEmitter() override { m_list.Leave(); }

  bool playOnAwake{true};
  bool loop{true};
  float duration{1.f};
  float rate{10.f};
  int burst{0};
  float lifetime{1.f};
  float lifetimeRandom{0.2f};
  float speed{1.f};
  float speedRandom{0.3f};
  float spread{25.f};
  float radius{0.f};
  float size{0.3f};
  float sizeEnd{0.3f};
  glm::vec4 color{1.f};
  glm::vec4 colorEnd{1.f, 1.f, 1.f, 0.f};
  glm::vec3 gravity{0.f};
  float drag{0.f};
  int maxParticles{200};
  ParticleStopAction stopAction{ParticleStopAction::None};
  bool unscaledTime{false};

  static const std::vector<ParticleEmitter*>& All() { return VisualList<ParticleEmitter>::All(); }

  // Starts emitting from now (restarts a running play); the burst leaves at once.
  void Play();
  // Stops emitting; live particles finish their life.
  void Stop();
  // Stops and removes every particle at once.
  void Clear();
  // Emitting now.
  bool IsPlaying() const { return m_playing; }
  // Emitting or some particle still alive.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  const std::vector<Particle>& Particles() const { return m_particles; }
  // Advances the simulation by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;
  // Sets the fields of a named preset; false (and nothing changed) for an unknown name.
  bool ApplyPreset(std::string_view name);
  // Reseeds this emitter's own random sequence (deterministic runs and tests).
  void Seed(uint32_t seed) { m_rng = seed ? seed : 0x9e3779b9u; }

  void Awake() override;
  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }
  void Update() override;
  void ReadFields(const FieldReader& f) override;
  std::string DumpState() const override;

 private:
  friend class VisualList<ParticleEmitter>;
  void Emit(int count);
  float Rand01();
  void FinishIfDone();

  VisualList<ParticleEmitter> m_list;
  std::vector<Particle> m_particles;
  bool m_playing{false};
  bool m_hasPlayed{false};
  bool m_stopActionDone{false};
  float m_playTime{0.f};
  float m_emitDebt{0.f};
  uint32_t m_rng{0x9e3779b9u};
};

}  // namespace ll
