// PlayerMgr: owns the vehicle, reads the pointer every frame and steers through the stick of
// the heads-up display, and is the facade through which the camera, the catch range, the rope,
// the animals, the doors and the cargo manager reach the vehicle. Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "frame/Send.h"
#include "frame/Singleton.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
}
class PlayerProxy;

class PlayerMgr : public Singleton<PlayerMgr> {
 public:
  // InitPlayer, then InitMsg.
  void Init();
  // Creates the vehicle from the template "Player" at the origin and keeps its PlayerProxy.
  void InitPlayer();
  // Listens to StartBattle and TotalReset (both without effect).
  void InitMsg();
  void ClearMsg();
  // Every frame (Launch): turns the pointer into CtrlDown / CtrlDrag / CtrlUp while canCtrl.
  // A finger that is down when control comes back (a window closed, a door flight ended)
  // drives again, unless its press began on the interface, from where it first touched: a
  // drag held through a door's flight, or begun during it, drives the way it points.
  void OnUpdate();
  // Touch-down at `pos` (screen pixels): stick under the finger, smoke, wheels, speed ramp.
  void CtrlDown(const glm::vec2& pos);
  // Held at `pos`: drives along pos - firstPos and moves the stick's knob.
  void CtrlDrag(const glm::vec2& pos);
  // Release: stick back, smoke off, speed ramps down, wheels straight.
  void CtrlUp();

  // Vehicle world position (the origin when there is no vehicle).
  glm::vec3 GetPos() const;
  // The "CatchPoint" node of the vehicle, or nullptr.
  ll::GameObject* GetCatchPoint() const;
  // Switching the input off ends a drive under way as a release would (nothing is left
  // pending for when it comes back on; a finger still down takes it up again).
  void SetCtrl(bool enable);
  // The vehicle stands still at once: a drive under way ends, the speed is 0 (door flights).
  void Halt();
  void SetCanBack(bool enable) { canBack = enable; }
  // A fresh uniform draw in [safeRange, 2 * safeRange].
  float GetSafeRange() const;
  // True while the vehicle is driven and `target` is within safeRange of it.
  bool CheckEscape(const ll::GameObject& target) const;

  // Forwarded to the vehicle's catch range.
  float GetRate(ll::GameObject& animal) const;
  void RemoveTarget(ll::GameObject& animal);
  int GetCatchListCount() const;
  void TryCatchAnimal();
  void StopAllCatch();
  void DecreaseIn();
  // Forwarded to the vehicle.
  void ResetCage();
  void RefreshCage();
  void ShakeCar();

  ll::Ref<ll::GameObject> playerGO;
  glm::vec2 firstPos{0.f};
  glm::vec2 curPos{0.f};
  ll::Ref<PlayerProxy> proxy;
  bool canCtrl{true};
  bool isMove{false};
  bool canBack{false};

 private:
  void OnStartBattle(const msg::Empty& /*data*/) {}
  void OnTotalReset(const msg::Empty& /*data*/) {}
  bool m_pressIgnored{false};  // the press under way began on a UI button
  // Where the finger that is down came down (kept while it stays down, also while the input
  // is off): a drive that starts or resumes counts its drag from here.
  std::optional<glm::vec2> m_touchAt;
};
