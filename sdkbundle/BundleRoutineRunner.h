// BundleRoutineRunner: the bundle's routine runner, a component on the bundle's start-up object
// that runs routines for bundle code without a component of its own (the ads handler's loading
// routines). Its routines end with its object. Main thread only.
#pragma once
#include <string>

#include "platform/routine/Routine.h"
#include "sdkbundle/BundleComponent.h"

namespace OrbGames::Bundles::Internal {

class BundleRoutineRunner : public BundleSingletonComponent<BundleRoutineRunner> {
 public:
  LL_COMPONENT(BundleRoutineRunner)
  static constexpr const char* kObjectName = "BundleRoutineRunner";
  // Starts `routine` (its first step runs now); the handle is empty when refused.
  static ll::RoutineHandle StartRoutine(ll::Routine&& routine, std::string name = {});
  static void StopRoutine(ll::RoutineHandle handle);
  static bool IsRunning(ll::RoutineHandle handle);
};

}  // namespace OrbGames::Bundles::Internal
