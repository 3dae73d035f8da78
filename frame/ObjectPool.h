// ObjectPool: keeps scene objects built from object templates for reuse. Parked objects hang
// inactive under the "Pool" root made by Init; Get takes a parked one or builds a new copy.
// Main thread only.
#pragma once
#include <concepts>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "frame/Singleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

class ObjectPool : public Singleton<ObjectPool> {
 public:
  // Creates a new empty root object "Pool" and keeps it as the parking root.
  void Init();

  // A parked object of the template's pool name (templateName + "(Clone)") or a new copy of
  // the template ("Prefab/" + path + "/" + templateName, or "Prefab/" + templateName without a
  // path), under `parentTrans`; named with the pool name, local pose zeroed when `isResetPos`,
  // activated. Nothing when the template is missing (Load_Template logs it).
  ll::GameObject* GetGO(const std::string& path, const std::string& templateName, ll::GameObject* parentTrans,
                        bool isResetPos);
  // GetGO without a path, under the pool root. (Only a real bool binds here, so that
  // Get("path", "name") does not turn "name" into a bool.)
  template <std::same_as<bool> B = bool>
  ll::GameObject* Get(const std::string& templateName, B isResetPos = true) {
    return GetGO("", templateName, poolTrans.get(), isResetPos);
  }
  // GetGO without a path, under `parentTrans`.
  ll::GameObject* Get(const std::string& templateName, ll::GameObject* parentTrans, bool isResetPos = true);
  // GetGO with a path, under the pool root.
  ll::GameObject* Get(const std::string& path, const std::string& templateName, bool isResetPos = true);
  // GetGO with a path, under `parentTrans`.
  ll::GameObject* Get(const std::string& path, const std::string& templateName, ll::GameObject* parentTrans,
                      bool isResetPos = true);

  // Parks `o` under its name (hung under the pool root when `isResetParent`) and deactivates
  // it; returns it. An object already parked is not filed twice.
  ll::GameObject* Recycle(ll::GameObject* o, bool isResetParent = true);
  // Forgets every parked object and template (the objects themselves stay in the scene).
  void Clear();

  // The parking root (nothing before Init, or once its scene is gone).
  ll::GameObject* GetTrans() const { return poolTrans.get(); }
  ll::GameObject* PoolTrans() const { return poolTrans.get(); }
  // Parked objects under `name` that still exist.
  int ParkedCount(const std::string& name) const;

  std::map<std::string, std::list<ll::Ref<ll::GameObject>>> poolDic;
  std::map<std::string, std::shared_ptr<const ll::Template>> GODic;
  std::map<std::string, std::list<ll::Ref<ll::GameObject>>> allPoolDic;
  ll::Ref<ll::GameObject> poolTrans;
};
