/*
 * Lends one pooled mask object to a window and takes it back, with State telling whether it is in
 * use; a mask object that no longer exists is skipped.
 */
#include "windows/MaskItemView.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

MaskItemView::MaskItemView(ll::GameObject* _itemGO) : m_itemGO(_itemGO) {}

ll::GameObject* MaskItemView::ItemGO() const { return m_itemGO.get(); }

void MaskItemView::SetData(ll::GameObject* winTR) {
  ll::GameObject* go = m_itemGO.get();
  if (!go || !winTR) return;
  go->SetName("Mask");
  go->SetParent(winTR->Parent(), false);
  // From the end of the layer, inserting at the window's index puts the mask directly below it.
  go->SetAsLastSibling();
  // The index is read after the move to the end. With the mask at 1 and the window at 3, the
  // window drops to 2, and the mask goes in at 2.
  go->SetSiblingIndex(winTR->GetSiblingIndex());
  State = UIMaskState::Use;
  SetBlocking(true);
  go->SetActive(true);
}

void MaskItemView::SetBlocking(bool blocking) {
  if (ll::GameObject* go = m_itemGO.get())
    if (ll::Image* img = go->GetComponent<ll::Image>()) img->raycastTarget = blocking;
}

void MaskItemView::ClearData() {
  State = UIMaskState::None;
  if (ll::GameObject* go = m_itemGO.get()) go->SetActive(false);
}
