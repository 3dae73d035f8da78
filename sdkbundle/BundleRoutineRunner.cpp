/*
 * Passes bundle routines on to the engine's runner, naming this component's object as their owner.
 */
#include "sdkbundle/BundleRoutineRunner.h"

#include "platform/routine/RoutineRunner.h"

namespace OrbGames::Bundles::Internal {

ll::RoutineHandle BundleRoutineRunner::StartRoutine(ll::Routine&& routine, std::string name) {
  // Instance() creates the component when the scene has none, so a start needs no earlier set-up.
  BundleRoutineRunner* runner = Instance();
  return ll::RoutineRunner::Main().Start(std::move(routine), std::move(name),
                                         ll::Ref<ll::Object>(&runner->GetGameObject()));
}

void BundleRoutineRunner::StopRoutine(ll::RoutineHandle handle) {
  // Without an engine runner there is nothing to stop.
  if (auto* r = ll::RoutineRunner::Existing()) r->Stop(handle);
}

bool BundleRoutineRunner::IsRunning(ll::RoutineHandle handle) {
  auto* r = ll::RoutineRunner::Existing();
  return r && !handle.Empty() && r->IsRunning(handle);
}

}  // namespace OrbGames::Bundles::Internal
