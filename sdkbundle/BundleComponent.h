// BundleSingletonComponent<T>: the bundle's own base for a scene component that exists once
// (the bundle includes nothing of the game, so it does not use the game's singleton bases).
// Instance() finds the component in the scene or creates an object named `T::kObjectName`
// carrying one; a second component logs a warning and destroys its object at creation.
#pragma once
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace OrbGames::Bundles::Internal {

template <typename T>
class BundleSingletonComponent : public ll::Component {
 public:
  static T* Instance() {
    if (T* t = s_instance.get()) return t;
    T* found = ll::Scene::Main().FindObjectOfType<T>();
    if (!found) found = ll::Scene::Main().CreateObject(T::kObjectName)->template AddComponent<T>();
    s_instance = found;
    return found;
  }
  // The component when one exists (never creates it).
  static T* Existing() {
    if (T* t = s_instance.get()) return t;
    return ll::Scene::Main().FindObjectOfType<T>();
  }

  void Awake() override {
    if (Instance() != static_cast<T*>(this)) {
      ll::LogWarning(std::string("has instance destory ") + T::kObjectName);
      ll::Scene::Main().Destroy(&GetGameObject());
      return;
    }
    OnSingletonAwake();
  }

 protected:
  virtual void OnSingletonAwake() {}
  static inline ll::Ref<T> s_instance;
};

}  // namespace OrbGames::Bundles::Internal
