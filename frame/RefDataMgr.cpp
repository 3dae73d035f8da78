#include "frame/RefDataMgr.h"

#include "frame/CoDelegator.h"
#include "frame/RefAnimal.h"
#include "frame/RefShop.h"
#include "platform/scene/Scene.h"

RefDataMgr::RefDataMgr() {
  // The count belongs to the process like the row maps; a test reset starts it afresh.
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    ll::RegisterReset([] { pendings = 0; });
  }
}

void RefDataMgr::InitBasic() {
  LoadGeneric(RefShop::cacheMap);
  LoadGeneric(RefAnimal::cacheMap);
}

ll::Routine RefDataMgr::Init() {
  ll::LogInfo("RefDataMgr Init Start!!!");
  // By index and by copy: a routine may add makers while an earlier one runs.
  for (size_t i = 0; i < initRoutines.size(); ++i) {
    std::function<ll::Routine()> make = initRoutines[i];
    const ll::RoutineHandle h = CoDelegator::StartRoutine(make(), "RefDataMgr.Init");
    co_await h;
  }
  ll::LogInfo("RefDataMgr Init End!!!");
}
