// CapacityUnload: the unloading of the cage at the sell site, beside CapacityMgr's
// bookkeeping. ResetCapacity empties the cage units and queues one flying figure per caged
// animal; the routine DelayCreate releases them one every 0.1 s, species by species, and each
// one lowers the cargo value, flies to the sell site and pays its money through the flying
// currency icons of the heads-up display.
//
// An unloading that starts while the last one still runs adds only the animals that are not
// queued yet, behind the queued ones, and the running routine carries on with them: no
// animal is paid twice and none is lost. Main thread only.
#pragma once
#include <utility>
#include <vector>

#include "frame/AnimalType.h"
#include "frame/Singleton.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
}
class AnimalItemInfo;

class CapacityUnload : public Singleton<CapacityUnload> {
 public:
  // Starts (or extends) the unloading: cage units 0, cage display emptied, figures queued, the
  // routine started when it is not running, the farm display refreshed.
  void ResetCapacity();
  // The unloading routine: one queued figure every 0.1 s of game time until none is left.
  ll::Routine DelayCreate();
  // Launches one figure: to the vehicle, cargo value lowered, rise, fly to the sell site, pay.
  void CreateNew(ll::GameObject* obj, const AnimalItemInfo* info);
  // Figures queued and not yet released.
  int PendingCount() const { return static_cast<int>(createDic.size()); }
  bool IsUnloading() const;

  ll::RoutineHandle delay;
  // Queued figures with their species, in release order (an object may be missing when its
  // template is).
  std::vector<std::pair<ll::Ref<ll::GameObject>, AnimalType>> createDic;

 private:
  int QueuedOf(AnimalType type) const;
};
