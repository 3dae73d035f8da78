// Util: small helpers to wire a component to its child objects and to change one value of a
// transform. Static functions; null objects are ignored. Main thread only.
// (The UI setters SetText / SetAlpha / SetRGB / SetSprite are in frame/UtilUI.h.)
#pragma once
#include <initializer_list>
#include <string_view>

#include "platform/scene/GameObject.h"

class Util {
 public:
  // One warning for each part of `owner`'s template that is absent (`found` false):
  // "<Type>: the template <object> has no <path>". The owner's uses of a missing part then do
  // nothing; a template that lacks one is bad data, so it is said once, where it is looked up.
  struct Part {
    bool found;
    std::string_view path;
  };
  static void WarnMissingParts(const ll::Component& owner, std::initializer_list<Part> parts);
  // The T component of the descendant of `_obj` at the "/"-separated path `_target`
  // ("Root/Sound/btnSound"); nothing when the path or the component does not exist.
  template <typename T>
  static T* GetChildControl(const ll::GameObject* _obj, std::string_view _target) {
    if (!_obj) return nullptr;  // callers pass lookups that may fail
    ll::GameObject* child = _obj->Find(_target);
    return child ? child->GetComponent<T>() : nullptr;
  }
  template <typename T>
  static T* GetChildControl(const ll::GameObject& _obj, std::string_view _target) {
    return GetChildControl<T>(&_obj, _target);
  }

  // The T component of `go`, added first when it has none (nothing for a null object).
  template <typename T>
  static T* AddMissingComponent(ll::GameObject* go) {
    if (!go) return nullptr;  // callers pass lookups that may fail
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }

  // One coordinate of the local position.
  static void SetPosX(ll::GameObject* go, float x);
  static void SetPosY(ll::GameObject* go, float y);
  static void SetPosZ(ll::GameObject* go, float z);
  // One local rotation angle, in degrees (the other two keep their values).
  static void SetRotX(ll::GameObject* go, float degrees);
  static void SetRotY(ll::GameObject* go, float degrees);
  static void SetRotZ(ll::GameObject* go, float degrees);
  // Uniform local scale.
  static void SetScale(ll::GameObject* go, float scale);
};
