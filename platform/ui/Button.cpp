/*
 * Decides whether a click counts and delivers it. Click first checks the button and each enabled
 * CanvasGroup from its own object up to the root, then calls the listeners in the order they were
 * added. Because listeners are matched by bound object and method, WireButtons can remove what an
 * equal list added earlier.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"

namespace ll {

void ButtonClickedEvent::RemoveListener(const UiAction& a) {
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
    if (*it == a) {
      m_listeners.erase(it);
      // The erase has invalidated the iterator, so the loop must end here. A listener added twice
      // needs two removals.
      return;
    }
}

void ButtonClickedEvent::Invoke() const {
  // Without the copy, a listener that adds or removes listeners could invalidate this loop. One
  // removed during the call still runs this time.
  const std::vector<UiAction> copy = m_listeners;
  for (const UiAction& a : copy) a();
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const GameObject* g = &GetGameObject(); g; g = g->Parent())
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>())
      if (cg->Enabled() && !cg->interactable) return false;
  return true;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::ReadFields(const FieldReader& f) { f.Read("interactable", interactable); }

std::string Button::DumpState() const { return interactable ? std::string() : std::string("interactable=false"); }

void WireButtons(std::initializer_list<ButtonWire> wires, bool add) {
  for (const ButtonWire& w : wires) {
    if (!w.btn) continue;
    if (add)
      w.btn->onClick.AddListener(w.action);
    else
      w.btn->onClick.RemoveListener(w.action);
  }
}

}  // namespace ll
