// The game clock: delta time, game time, unscaled time and time scale.
// Advanced once per frame by the frame driver (step 2 of a frame); main thread only.
#pragma once
#include <cstdint>

namespace ll {

class Clock {
 public:
  // The process clock used by the game.
  static Clock& Main();

  // Starts a new frame that lasted `unscaledDt` seconds of real (or fixed) time.
  void Advance(float unscaledDt);
  void Reset();

  float DeltaTime() const { return m_deltaTime; }  // scaled, this frame
  float UnscaledDeltaTime() const { return m_unscaledDelta; }
  double Time() const { return m_time; }  // scaled game time since start
  double UnscaledTime() const { return m_unscaledTime; }
  float TimeScale() const { return m_timeScale; }
  void SetTimeScale(float s) { m_timeScale = s < 0.f ? 0.f : s; }
  int64_t FrameCount() const { return m_frame; }

 private:
  float m_deltaTime{0.f};
  float m_unscaledDelta{0.f};
  double m_time{0.0};
  double m_unscaledTime{0.0};
  float m_timeScale{1.f};
  int64_t m_frame{0};
};

}  // namespace ll
