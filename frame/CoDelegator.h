// CoDelegator: the scene component that runs routines for code that is not itself a component
// (reference-table loading, scene loading, delayed callbacks, the cage reset). It sits on the
// start-up object, which survives scene changes, so its routines continue across a scene load;
// they stop when its object is destroyed. Main thread only.
#pragma once
#include <string>
#include <string_view>

#include "frame/Singleton.h"
#include "platform/routine/Routine.h"

class CoDelegator : public SingletonComponent<CoDelegator> {
 public:
  // Starts `routine` on the singleton (created on first use): its first step runs now.
  // `name` is the name StopRoutineEx(name) stops it by. Returns its handle (empty when refused).
  static ll::RoutineHandle StartRoutine(ll::Routine&& routine, std::string name = {});
  // Same for a routine object the caller keeps, to stop it later with StopRoutineEx(routine).
  static ll::RoutineHandle StartRoutine(ll::Routine& routine, std::string name = {});
  // Stops the routine of `handle` (nothing when it has ended).
  static void StopRoutineEx(ll::RoutineHandle handle);
  // Stops every routine started on the CoDelegator under `name`.
  static void StopRoutineEx(std::string_view name);
  // Stops `routine`, a routine object given to StartRoutine.
  static void StopRoutineEx(const ll::Routine& routine);

  // Its routines end with it.
  void OnDestroy() override;
};
