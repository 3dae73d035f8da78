#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiLayout.h"

namespace ll::ui {
namespace {

struct Walk {
  std::vector<UiDrawItem>* out;
};

void Visit(const GameObject& go, const glm::mat3& toCanvas, const UiRect& rect, float alpha, bool raycasts,
           Walk& w) {
  for (CanvasGroup* cg : go.GetComponents<CanvasGroup>()) {
    if (!cg->enabled()) continue;
    alpha *= cg->alpha;
    raycasts = raycasts && cg->blocksRaycasts;
  }
  // A fully transparent subtree is neither drawn nor hit only when it also lets rays through.
  if (alpha <= 0.f && !raycasts) return;
  if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return;  // collapsed to nothing
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    UiDrawItem item;
    item.object = &go;
    item.graphic = g;
    item.image = dynamic_cast<const Image*>(g);
    item.text = dynamic_cast<const Text*>(g);
    if (Outline* o = go.GetComponent<Outline>(); o && o->enabled()) item.outline = o;
    item.toCanvas = toCanvas;
    item.rect = rect;
    item.color = g->color;
    item.color.a *= alpha;
    item.groupAlpha = alpha;
    item.raycastable = raycasts && g->raycastTarget;
    w.out->push_back(item);
  }
  for (const auto& ch : go.children()) {
    if (ch->IsDestroyed() || !ch->activeInHierarchy()) continue;
    Placement p = PlaceElement(*ch, rect);
    Visit(*ch, toCanvas * p.toParent, p.rect, alpha, raycasts, w);
  }
}

glm::mat4 WorldMatrix(const Canvas& c) {
  glm::mat4 m = c.transform().localToWorld();
  return m * glm::mat4(glm::mat3(c.worldScale));
}

std::vector<const Canvas*> RootCanvases() {
  std::vector<const Canvas*> roots;
  Scene::Main().ForEachObject([&](GameObject& g) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return;
    const Canvas* c = g.GetComponent<Canvas>();
    if (!c || !c->enabled()) return;
    for (const GameObject* p = g.parent(); p; p = p->parent())
      if (p->GetComponent<Canvas>()) return;  // a nested canvas is an ordinary element
    roots.push_back(c);
  });
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->worldSpace != b->worldSpace) return a->worldSpace;
    if (a->worldSpace) return false;
    if (a->layer != b->layer) return a->layer < b->layer;
    return a->sortOrder < b->sortOrder;
  });
  return roots;
}

UiCanvasDraw BuildCanvas(const Canvas& c) {
  UiCanvasDraw d;
  d.canvas = &c;
  d.worldSpace = c.worldSpace;
  d.canvasRect = RootRect(c);
  d.pixelsPerUnit = LayoutScale();
  if (c.worldSpace) d.canvasToWorld = WorldMatrix(c);
  Walk w{&d.items};
  Visit(c.gameObject(), glm::mat3(1.f), d.canvasRect, 1.f, true, w);
  return d;
}

Button* ButtonFor(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent()) {
    if (Button* b = g->GetComponent<Button>()) return b;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}
}  // namespace

std::vector<UiCanvasDraw> BuildDrawList() {
  std::vector<UiCanvasDraw> out;
  for (const Canvas* c : RootCanvases()) out.push_back(BuildCanvas(*c));
  return out;
}

UiHit Raycast(const glm::vec2& pixels) {
  const glm::vec2 p = pixels / LayoutScale();
  std::vector<const Canvas*> roots = RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if ((*it)->worldSpace) continue;
    UiCanvasDraw d = BuildCanvas(**it);
    for (auto item = d.items.rbegin(); item != d.items.rend(); ++item) {
      if (!item->raycastable) continue;
      glm::vec2 local = glm::vec2(glm::inverse(item->toCanvas) * glm::vec3(p, 1.f));
      if (!item->rect.Contains(local)) continue;
      UiHit hit;
      hit.object = const_cast<GameObject*>(item->object);
      hit.graphic = const_cast<Graphic*>(item->graphic);
      hit.button = ButtonFor(hit.object);
      return hit;
    }
  }
  return UiHit{};
}

}  // namespace ll::ui
