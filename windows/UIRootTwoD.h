// UIRootTwoD: the one scene component that owns the four screen-space UI layers windows are
// placed in (normal < modal < tips < system). It survives scene changes; a second one removes
// itself at once. Its template "UI/Prefab/UIRoot" holds four child canvases; the component's
// fields name them by relative path. Main thread only.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "windows/WindowInfo.h"

class UIRootTwoD : public ll::Component {
 public:
  LL_COMPONENT(UIRootTwoD)

  // The live root, or nullptr.
  static UIRootTwoD* Instance() { return s_instance.get(); }
  // The live root, creating it from "UI/Prefab/UIRoot" when there is none (with an info line);
  // nullptr when even that fails.
  static UIRootTwoD* EnsureInstance();

  ll::Ref<ll::GameObject> normalCanvas;
  ll::Ref<ll::GameObject> modalCanvas;
  ll::Ref<ll::GameObject> tipCanvas;
  ll::Ref<ll::GameObject> systemCanvas;

  // Duplicate check, then keeps itself across scene changes.
  void Awake() override;
  // Re-parents `winTR` under the layer of `winType`, keeping its local values; a type outside
  // 0..3 (or a missing layer) leaves it where it is.
  void SortWindow(ll::GameObject* winTR, WindowType winType);

  // Template fields "normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas": child paths.
  void ReadFields(const ll::FieldReader& f) override;

 private:
  static inline ll::Ref<UIRootTwoD> s_instance;
  std::string m_paths[4];
};
