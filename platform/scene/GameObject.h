// GameObject: a named node of the scene tree with a transform, tags, an active flag,
// children and components. Created through Scene (or templates); destroyed at frame end.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace ll {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& GetName() const { return m_name; }
  void SetName(std::string n) { m_name = std::move(n); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string t) { m_tag = std::move(t); }
  bool CompareTag(std::string_view t) const { return m_tag == t; }

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Activates or deactivates; components get OnEnable / OnDisable (and Awake on first activation).
  void SetActive(bool active);

  GameObject* Parent() const { return m_parent; }
  // Moves this object under `parent` (nullptr: a root). With worldPositionStays the world pose stays.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Descendant at a "/"-separated relative path ("Root/cargo/imgCapacity"); nullptr if absent.
  GameObject* Find(std::string_view path) const;
  // Full "/"-separated path from the scene root.
  std::string Path() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->SetHookMask(ComponentHookMask<T>());
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds a component built elsewhere (registry factories); runs Awake when active.
  Component* AttachComponent(std::unique_ptr<Component> c, bool runCreation = true);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || m_activeInHierarchy)
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (includeInactive || m_activeInHierarchy)
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Keeps this root object alive across scene loads.
  void DontDestroyOnLoad();
  bool SurvivesSceneLoad() const { return m_dontDestroyOnLoad; }
  Scene& GetScene() const { return *m_scene; }

  // Template instantiation only: creation steps wait until FinishTemplateBuild.
  void BeginTemplateBuild() { m_building = true; }
  void FinishTemplateBuild() { RunCreationSteps(); }

 private:
  friend class Scene;
  void RefreshActive(bool parentActive);
  void RunCreationSteps();
  void MarkTreeDestroyed();

  Scene* m_scene;
  std::string m_name;
  std::string m_tag{"Untagged"};
  Transform m_transform;
  bool m_activeSelf{true};
  bool m_activeInHierarchy{true};
  bool m_dontDestroyOnLoad{false};
  bool m_building{false};  // template instantiation in progress: creation steps wait
  GameObject* m_parent{nullptr};
  std::vector<std::unique_ptr<GameObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace ll
