/*
 * Keeps a list of the existing canvases, maintained by their constructor and destructor, and works
 * out from it whether a root canvas hides the whole screen. The rest fills the fields of canvases,
 * groups and outlines from templates.
 */
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Outline.h"

namespace ll {
namespace {
// A function-local static is built on first use, so even a canvas constructed during static
// initialisation finds the list ready.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& all = Registry();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == this) {
      // Erasing in place keeps the others in creation order, which All() promises; swapping in the
      // last entry would not.
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

bool ScreenCovered() {
  for (const Canvas* c : Registry()) {
    // An object marked destroyed stays in the list until its destructor runs, so it has to be
    // skipped here.
    if (!c->coversScreen || c->worldSpace || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    bool root = true;  // a canvas below another one is an ordinary element
    // The walk starts at the parent, as the canvas would otherwise find itself and never count as
    // a root.
    for (const GameObject* p = c->GetGameObject().Parent(); p && root; p = p->Parent())
      root = !p->GetComponent<Canvas>();
    if (root) return true;
  }
  return false;
}

void Canvas::ReadFields(const FieldReader& f) {
  if (const nlohmann::json* j = f.Raw("layer")) {
    // The index is cast to UILayer, so the names must stay in the order of its values: "Tips" is
    // found at index 2, and the number 2 gives the same layer.
    static const char* kNames[] = {"Normal", "Modal", "Tips", "System"};
    bool ok = false;
    if (j->is_number_integer() && j->get<int>() >= 0 && j->get<int>() <= 3) {
      layer = static_cast<UILayer>(j->get<int>());
      ok = true;
    } else if (j->is_string()) {
      for (int i = 0; i < 4; ++i)
        if (j->get<std::string>() == kNames[i]) {
          layer = static_cast<UILayer>(i);
          ok = true;
        }
    }
    if (!ok) LogWarning("Canvas: layer " + j->dump() + " is not Normal, Modal, Tips, System or 0..3; Normal kept");
  }
  f.Read("sortOrder", sortOrder);
  f.Read("worldSpace", worldSpace);
  f.Read("worldScale", worldScale);
  f.Read("size", size);
  f.Read("coversScreen", coversScreen);
}

void CanvasGroup::ReadFields(const FieldReader& f) {
  f.Read("alpha", alpha);
  f.Read("interactable", interactable);
  f.Read("blocksRaycasts", blocksRaycasts);
}

std::string CanvasGroup::DumpState() const {
  // The comparison is exact: a fade that stops just short of 1 still shows up in the dump.
  if (alpha == 1.f) return {};
  return "alpha=" + ToTextFixed(alpha, 2);
}

void Outline::ReadFields(const FieldReader& f) {
  f.Read("effectColor", effectColor);
  f.Read("effectDistance", effectDistance);
}

}  // namespace ll
