// Component: behaviour attached to a GameObject. The scene calls the hooks in this order:
// Awake (creation step, once, when the object is first active), OnEnable, Start (before the
// first Update), Update, LateUpdate every frame, OnDisable, OnDestroy. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/scene/Object.h"

namespace ll {

class GameObject;
class Transform;
class FieldReader;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The registered type name (templates) or the class name given at registration.
  virtual const char* TypeName() const { return "Component"; }

  // Creation step: runs once, when the component exists on an active object.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics triggers: `other` is the object of the collider that entered or left.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  // Template fields: set from a template before Awake.
  virtual void ReadFields(const FieldReader& /*fields*/) {}
  // A short state for --dump-tree (text shown, fill amount); empty when none.
  virtual std::string DumpState() const { return {}; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* m_gameObject{nullptr};
  bool m_enabled{true};
  bool m_awoken{false};
  bool m_started{false};
  bool m_enableCalled{false};  // OnEnable delivered and OnDisable not yet
  bool m_inStartQueue{false};
  int32_t m_sceneIndex{-1};   // slot in the scene's creation-ordered list
  int32_t m_updateIndex{-1};  // slot in the scene's Update list
  int32_t m_lateIndex{-1};    // slot in the scene's LateUpdate list

 public:
  // Which per-frame hooks the class overrides (kHookUpdate | kHookLateUpdate); classes built
  // through AddComponent<T> or the registry know it, others are assumed to have both.
  static constexpr uint8_t kHookUpdate = 1, kHookLateUpdate = 2;
  uint8_t HookMask() const { return m_hookMask; }
  void SetHookMask(uint8_t mask) { m_hookMask = mask; }

 private:
  uint8_t m_hookMask{kHookUpdate | kHookLateUpdate};
};

// The per-frame hooks T overrides: &T::Update names Component::Update unless T (or a base
// between) declares its own.
template <typename T>
constexpr uint8_t ComponentHookMask() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kHookLateUpdate;
  return m;
}

// Declares TypeName for a component class.
#define LL_COMPONENT(Name) \
  const char* TypeName() const override { return #Name; }

}  // namespace ll
