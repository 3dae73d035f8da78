// RefDataMgr: loads the reference tables into the static row maps of their row classes.
// BaseRefDataMgr holds the generic loading step and the count of tables requested and not yet
// parsed. Start-up calls InitBasic (shop, then animal) before any manager's Init.
// Main thread only.
//
// Index: BaseRefDataMgr<T> (pendings, LoadGeneric, Co_LoadGeneric), RefDataMgr (InitBasic,
//        Init, initRoutines).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/D2TableMgr.h"
#include "frame/LocalAssetMgr.h"
#include "frame/Singleton.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"

template <typename T>
class BaseRefDataMgr : public Singleton<T> {
 public:
  // Tables requested and not yet parsed.
  static inline int32_t pendings = 0;

  // Loads row class R's table ("refdata/" + its table name) into `_table`, synchronously:
  // rows are in `_table` when this returns. A missing resource leaves `_table` as it was.
  template <typename K, typename R>
  static void LoadGeneric(RefCache<K, R>& _table) {
    ++pendings;
    const std::string name = D2TableMgr::TableNameOf(R::ClassName());
    ll::LogInfo(ll::Format("LoadTable:<{0}> start ...", name));
    LocalAssetMgr::Instance().Load_RefData(name, [&_table](const TextAsset* asset) {
      const TableRows rows = D2TableMgr::LoadTable(asset, 2, 3);
      if (D2TableMgr::LoadByTable(_table, rows)) --pendings;
    });
  }
  // LoadGeneric as a routine: requests the load, then resumes once per frame until no table
  // is pending. `_table` must outlive the routine (the row maps live for the process).
  template <typename K, typename R>
  static ll::Routine Co_LoadGeneric(RefCache<K, R>& _table) {
    LoadGeneric(_table);
    while (pendings > 0) co_await ll::NextFrame{};
  }
};

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  RefDataMgr();
  // Loads the shop table into RefShop::cacheMap, then the animal table into
  // RefAnimal::cacheMap, both synchronously.
  void InitBasic();
  // A routine: logs "RefDataMgr Init Start!!!", starts each routine of initRoutines on
  // CoDelegator one after the other, waiting for each to end, then logs
  // "RefDataMgr Init End!!!". Start it with CoDelegator::StartRoutine(...). Start-up
  // uses InitBasic instead.
  ll::Routine Init();

  // Makers of the table routines Init runs; empty (the start-up tables load in InitBasic).
  std::vector<std::function<ll::Routine()>> initRoutines;
};
