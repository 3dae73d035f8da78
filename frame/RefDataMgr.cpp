#include "frame/RefDataMgr.h"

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

void RefDataMgr::Init() {
  ll::LogInfo("RefDataMgr Init Start!!!");
  // The list of table routines is empty: the shop and animal tables load in InitBasic.
  ll::LogInfo("RefDataMgr Init End!!!");
}
