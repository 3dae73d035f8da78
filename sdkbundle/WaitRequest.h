// WaitRequest: the pacing record of one ad kind. A load request of one kind adds DELAY_TIME
// (1 s) to the wait of each of the two other kinds; a load failure adds 2^(RequestCount - 1)
// seconds (nothing for the first failure) and counts it; a success clears both; the kind may
// request when its wait is at most 0. The back-off cannot overflow: the count stops at the
// largest integer and the wait at the largest float, so any number of failures leaves a finite
// wait that keeps doubling up to that ceiling. Main thread only.
#pragma once
#include <cstdint>

namespace OrbGames::Bundles::Internal {

enum class RequestType : int32_t { Inter = 0, Reward = 1, Banner = 2 };

class WaitRequest {
 public:
  static constexpr float DELAY_TIME = 1.f;

  explicit WaitRequest(RequestType type) : m_requestType(type) {}
  RequestType CurType() const { return m_requestType; }

  bool IsReady() const { return waitTime <= 0.f; }
  // A request of another kind was made.
  void AddRequestDelayTime();
  // A load of this kind failed.
  void AddRequestFailTime();
  // A load of this kind succeeded.
  void RemoveRequestFailTime();
  // The frame's game time passes (only while the wait is above 0).
  void Tick(float dt);
  // What the next failure will add: 0 for the first, then 1, 2, 4 ... seconds (saturating).
  float NextFailTime() const;

  float waitTime{0.f};
  int32_t RequestCount{0};

 private:
  RequestType m_requestType;
};

}  // namespace OrbGames::Bundles::Internal
