// Small builders for UI trees in tests.
#pragma once
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ll::test {

inline GameObject* MakeCanvas(const std::string& name, UILayer layer = UILayer::Normal) {
  GameObject* go = Scene::Main().CreateObject(name);
  go->AddComponent<Canvas>()->layer = layer;
  return go;
}

// An element with a RectTransform anchored at `anchor` (both anchors), placed at `pos`.
inline GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                            glm::vec2 anchor = glm::vec2(0.5f)) {
  GameObject* go = Scene::Main().CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

// A button with an image, counting its clicks in `clicks`.
inline Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks) {
  GameObject* go = MakeRect(parent, name, pos, size);
  go->AddComponent<Image>();
  auto* b = go->AddComponent<Button>();
  if (clicks) b->onClick.AddListener(UiAction::From([clicks] { ++*clicks; }));
  return b;
}

inline PointerState Press(glm::vec2 p) { return PointerState{true, true, false, p}; }
inline PointerState Hold(glm::vec2 p) { return PointerState{false, true, false, p}; }
inline PointerState Release(glm::vec2 p) { return PointerState{false, false, true, p}; }

}  // namespace ll::test
