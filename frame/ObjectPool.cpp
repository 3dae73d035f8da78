/*
 * Hands out scene objects by template name and takes them back for reuse. The Get overloads all go
 * through GetGO, which looks in poolDic first and builds from a template kept in GODic when no
 * live parked object is left. Recycle files an object in poolDic under its current name, so the
 * name GetGO sets is what links the two. Init has to run first for objects to have a parking root.
 */
#include "frame/ObjectPool.h"

#include <algorithm>

#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

void ObjectPool::Init() { poolTrans = ll::Scene::Main().CreateObject("Pool"); }

ll::GameObject* ObjectPool::GetGO(const std::string& path, const std::string& templateName, ll::GameObject* parentTrans,
                                  bool isResetPos) {
  // With templateName "Cow" the key is "Cow(Clone)"; the path plays no part in it.
  const std::string poolName = templateName + "(Clone)";
  ll::GameObject* go = nullptr;
  if (auto it = poolDic.find(poolName); it != poolDic.end()) {
    auto& list = it->second;
    // Parked objects can die with their scene: skip the ones that are gone.
    while (!list.empty() && !go) {
      // An entry leaves the list whether or not its object still exists, so dead ones are dropped
      // here and a live one is handed out once.
      go = list.front().get();
      list.pop_front();
    }
    if (go) go->SetParent(parentTrans, false);
  }
  if (!go) {
    std::shared_ptr<const ll::Template> t;
    if (auto it = GODic.find(templateName); it != GODic.end()) {
      t = it->second;
    } else {
      t = LocalAssetMgr::Instance().Load_Template(path.empty() ? templateName : path + "/" + templateName);
      if (!t) return nullptr;  // the loader logged the missing resource
      GODic[templateName] = t;
    }
    go = ll::Instantiate(*t, parentTrans);
    if (!go) return nullptr;  // Instantiate logged why
  }
  // A new copy gets the pool name too, so that a later Recycle files it where the next GetGO
  // looks.
  go->SetName(poolName);
  if (isResetPos) {
    go->GetTransform().SetLocalPosition(glm::vec3(0.f));
    go->GetTransform().SetLocalEulerAngles(glm::vec3(0.f));
  }
  go->SetActive(true);
  return go;
}

ll::GameObject* ObjectPool::Get(const std::string& templateName, ll::GameObject* parentTrans, bool isResetPos) {
  return GetGO("", templateName, parentTrans, isResetPos);
}

ll::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName, bool isResetPos) {
  return GetGO(path, templateName, poolTrans.get(), isResetPos);
}

ll::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName, ll::GameObject* parentTrans,
                                bool isResetPos) {
  return GetGO(path, templateName, parentTrans, isResetPos);
}

ll::GameObject* ObjectPool::Recycle(ll::GameObject* o, bool isResetParent) {
  if (!o || o->IsDestroyed()) {
    ll::LogWarning("ObjectPool.Recycle: the object is gone");
    return nullptr;
  }
  // The first object recycled under a name creates its list here.
  auto& list = poolDic[o->GetName()];
  // Filing an object twice would hand it out to two users.
  const ll::Ref<ll::GameObject> ref(o);
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
  if (isResetParent) o->SetParent(poolTrans.get(), false);
  o->SetActive(false);
  return o;
}

void ObjectPool::Clear() {
  allPoolDic.clear();
  poolDic.clear();
  GODic.clear();
}

int ObjectPool::ParkedCount(const std::string& name) const {
  auto it = poolDic.find(name);
  if (it == poolDic.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(), [](auto& r) { return r.get() != nullptr; }));
}
