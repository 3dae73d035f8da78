// The two singleton bases. Singleton<T>: a plain manager created at first use and kept
// for the process (a test reset drops it). SingletonComponent<T>: a scene component found or
// created on first use; a second one destroys itself at creation. Main thread only, no locks.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

class ISingleton {
 public:
  ISingleton() = default;
};

namespace ll {
// The short class name of T ("CameraMgr"), without namespaces or template arguments.
template <typename T>
constexpr std::string_view TypeShortName() {
  std::string_view f = __PRETTY_FUNCTION__;
  const std::string_view key = "T = ";
  auto start = f.find(key);
  if (start == std::string_view::npos) return "Object";
  start += key.size();
  auto end = f.find_first_of(";]", start);
  std::string_view full = f.substr(start, end - start);
  auto colon = full.rfind("::");
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}
}  // namespace ll

template <typename T>
class Singleton : public ISingleton {
 public:
  static T& Instance() {
    if (!_instance) {
      _instance = new T();
      static bool resetRegistered = false;
      if (!resetRegistered) {
        resetRegistered = true;
        ll::RegisterReset([] {
          delete _instance;
          _instance = nullptr;
        });
      }
    }
    return *_instance;
  }
  // True when the singleton exists (does not create it).
  static bool HasInstance() { return _instance != nullptr; }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  static inline T* _instance = nullptr;
};

template <typename T>
class SingletonComponent : public ll::Component {
 public:
  static T* Instance() {
    if (T* t = _Instance.get()) return t;
    T* found = ll::Scene::Main().FindObjectOfType<T>();
    if (!found) {
      ll::GameObject* go = ll::Scene::Main().CreateObject(std::string(ll::TypeShortName<T>()));
      found = go->AddComponent<T>();
      // AddComponent ran Awake, which found this very component; keep it.
    }
    _Instance = found;
    return found;
  }

  // The component Instance last returned while it lives, or nullptr; finds and creates nothing.
  static T* Existing() { return _Instance.get(); }

  const char* TypeName() const override { return s_name.c_str(); }

  // Creation step: a duplicate destroys itself and its scene object.
  void Awake() override {
    if (Instance() != static_cast<T*>(this)) {
      ll::LogWarning(std::string("has instance destory ") + std::string(ll::TypeShortName<T>()));
      ll::Scene::Main().Destroy(&GetGameObject());
      return;
    }
    OnSingletonAwake();
  }

 protected:
  // The creation step of the first (kept) component.
  virtual void OnSingletonAwake() {}
  static inline ll::Ref<T> _Instance;

 private:
  static inline const std::string s_name{ll::TypeShortName<T>()};
};
