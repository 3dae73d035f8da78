// Scene: owns the tree of GameObjects, runs the component hooks in creation order and
// removes destroyed objects at the end of the frame. One process scene, Scene::Main().
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reset.h"
#include "platform/scene/GameObject.h"

namespace ll {

class Scene {
 public:
  static Scene& Main();
  Scene() = default;
  // Objects still alive go first, while the component list they unregister from exists.
  ~Scene() { Clear(); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object, a root when `parent` is nullptr.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Marks the object (and its subtree) for removal at the end of the frame.
  void Destroy(GameObject* obj);
  // Marks one component for removal at the end of the frame.
  void Destroy(Component* c);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
  GameObject* FindRoot(std::string_view name) const;
  // "/"-separated path whose first name is a root ("Canvas/MainWindow/Root").
  GameObject* Find(std::string_view path) const;
  template <typename T>
  T* FindObjectOfType() const {
    for (Component* c : m_components)
      if (c && !c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  // Frame steps, called by the frame driver in this order.
  void RunStarts();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();

  // Scene change: destroys every root object not marked DontDestroyOnLoad (at once).
  void UnloadSceneObjects();
  // Test reset: removes every object at once, persistent ones included.
  void Clear();

  size_t ObjectCount() const { return m_objectCount; }
  size_t ComponentCount() const;
  // Calls `fn` for every object depth-first in sibling order.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void Compact();
  void DeleteTree(GameObject* obj);

  std::vector<std::unique_ptr<GameObject>> m_roots;
  std::vector<Component*> m_components;  // creation order; nullptr holes until compaction
  std::vector<Component*> m_updates;     // those with an Update, creation order, with holes
  std::vector<Component*> m_lates;       // those with a LateUpdate
  std::vector<Component*> m_startQueue;
  std::vector<Ref<Object>> m_pendingDestroy;
  size_t m_holes{0};
  size_t m_updateHoles{0};
  size_t m_lateHoles{0};
  size_t m_objectCount{0};
  int m_iterating{0};
};

// A fresh game in this process: clears the main scene, then runs the reset registry
// (platform/core/Reset.h: RegisterReset) in reverse order of registration.
void ResetEverything();

}  // namespace ll
