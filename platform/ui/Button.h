// Button: a click target. Its listeners are UiActions: a bound (object, method) pair is equal
// to any other binding of the same object and method, so a listener built afresh removes the
// one added earlier. A press and a release on the same button is a click (EventSystem).
// Main thread only.
//
// Index: UiAction, ButtonClickedEvent, Button.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/scene/Component.h"

namespace ll {

// A parameterless listener with an identity.
class UiAction {
 public:
  UiAction() = default;
  // Bind<&Class::Method>(object): calls object->Method() (virtual methods dispatch as usual).
  template <auto Method, typename C>
  static UiAction Bind(C* target) {
    UiAction a;
    a.m_target = target;
    a.m_invoke = &InvokeMember<Method, C>;
    return a;
  }
  // A callable without identity: only RemoveAllListeners removes it.
  static UiAction From(std::function<void()> fn) {
    UiAction a;
    a.m_fn = std::move(fn);
    return a;
  }
  void operator()() const {
    if (m_invoke)
      m_invoke(m_target);
    else if (m_fn)
      m_fn();
  }
  // Same bound object and method; callables without identity are never equal.
  bool operator==(const UiAction& o) const {
    return m_invoke != nullptr && m_target == o.m_target && m_invoke == o.m_invoke;
  }
  explicit operator bool() const { return m_invoke != nullptr || static_cast<bool>(m_fn); }

 private:
  using Invoker = void (*)(void*);
  template <auto Method, typename C>
  static void InvokeMember(void* t) {
    (static_cast<C*>(t)->*Method)();
  }
  void* m_target{nullptr};
  Invoker m_invoke{nullptr};
  std::function<void()> m_fn;
};

// The listener list of a button, called in order of addition.
class ButtonClickedEvent {
 public:
  // Adds a listener; adding one equal to a registered listener adds it again (called twice),
  // like the platform event it stands for.
  void AddListener(UiAction a) { m_listeners.push_back(std::move(a)); }
  // Removes the first listener equal to `a`; nothing when there is none.
  void RemoveListener(const UiAction& a);
  void RemoveAllListeners() { m_listeners.clear(); }
  // Calls every listener of a copy taken now (listeners may change the list).
  void Invoke() const;
  size_t ListenerCount() const { return m_listeners.size(); }

 private:
  std::vector<UiAction> m_listeners;
};

class Button : public Component {
 public:
  LL_COMPONENT(Button)

  ButtonClickedEvent onClick;
  bool interactable{true};

  // True when the button takes clicks: interactable, enabled, active, and every CanvasGroup
  // above allows interaction.
  bool IsInteractable() const;
  // A click: calls the listeners when IsInteractable.
  void Click();

  // Template fields: "interactable".
  void ReadFields(const FieldReader& f) override;
  // "interactable=false" when not interactable.
  std::string DumpState() const override;
};

// One button and the listener a window puts on it.
struct ButtonWire {
  Button* btn{nullptr};
  UiAction action;
};
// Adds (`add`) or removes each wire's listener on its button; wires without a button are
// skipped. Windows call it with the same list from InitMsg and ClearMsg.
void WireButtons(std::initializer_list<ButtonWire> wires, bool add);

}  // namespace ll
