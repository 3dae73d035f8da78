#include "frame/CoDelegator.h"

#include "platform/routine/RoutineRunner.h"

ll::RoutineHandle CoDelegator::StartRoutine(ll::Routine&& routine, std::string name) {
  // The named parameter is an lvalue here, so this picks the other overload instead of calling
  // itself.
  return StartRoutine(routine, std::move(name));
}

ll::RoutineHandle CoDelegator::StartRoutine(ll::Routine& routine, std::string name) {
  CoDelegator* self = Instance();
  return ll::RoutineRunner::Main().Start(routine, std::move(name), ll::Ref<ll::Object>(self));
}

void CoDelegator::StopRoutineEx(ll::RoutineHandle handle) {
  if (ll::RoutineRunner* r = ll::RoutineRunner::Existing()) r->Stop(handle);
}

void CoDelegator::StopRoutineEx(std::string_view name) {
  ll::RoutineRunner* r = ll::RoutineRunner::Existing();
  if (!r) return;  // no routine runner yet: nothing runs, nothing to stop
  // Only this component's routines go by its names; without an instance there are none.
  if (CoDelegator* self = _Instance.get()) r->StopByName(name, ll::Ref<ll::Object>(self));
}

void CoDelegator::StopRoutineEx(const ll::Routine& routine) { StopRoutineEx(routine.StartedHandle()); }

void CoDelegator::OnDestroy() {
  if (ll::RoutineRunner* r = ll::RoutineRunner::Existing()) r->StopAllOf(ll::Ref<ll::Object>(this));
}
