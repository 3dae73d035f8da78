// MaskItemView: one pooled dimming mask object of the window manager. Main thread only.
#pragma once
#include "platform/scene/Object.h"
#include "windows/WindowInfo.h"

namespace ll {
class GameObject;
}

class MaskItemView {
 public:
  // Out of line: a Ref<GameObject> needs the complete GameObject, which this header does not include.
  explicit MaskItemView(ll::GameObject* _itemGO);

  ll::GameObject* ItemGO() const;
  UIMaskState State{UIMaskState::None};

  // Puts the mask directly below the window `winTR` in the window's layer and shows it.
  void SetData(ll::GameObject* winTR);
  // Frees the mask: hidden, back in the pool.
  void ClearData();
  // Whether the shown mask catches the pointer (not while its window plays its close).
  void SetBlocking(bool blocking);

 private:
  ll::Ref<ll::GameObject> m_itemGO;
};
