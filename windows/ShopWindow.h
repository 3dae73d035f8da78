// ShopWindow: the popup of the shop (the HUD's shop button and its three currency counters).
// Pages of the shop table's offers: the bonus skills (experience, catch power, gold, ten steps
// each), then packs of Gold, of Fur and of Diamonds. Each entry is an ItemInfoView bound to one
// object of its page; its item id comes from its page and its place on the page. The window
// also shows the Diamond balance. An entry whose id has no table row logs an error line and
// cannot be bought. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/EconomyTypes.h"
#include "frame/Send.h"
#include "windows/PopupWindow.h"

namespace ll {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace ll
class ShopItemInfo;

// One shop entry. Owned by the window for its lifetime; its button's listener is added at
// construction and never removed.
class ItemInfoView {
 public:
  // `type`: the EarnType of the entry's page; `index`: its place on the page; `page`: the
  // page's place in the window (a page past the four kinds is a Gold page with ids r + 1).
  ItemInfoView(ll::GameObject* _go, EarnType type, int index, int page = -1);

  // The item id of an entry at place `rank` on a page of `earnType`: 1000 × e + 1000 + r + 1.
  static int32_t ItemId(EarnType earnType, int rank);
  // The item id of the entry at place `rank` on page `page` of the window: ItemId of the page's
  // kind for the four pages, r + 1 on any page past them.
  static int32_t PageItemId(int page, int rank);

  // Keeps the record, RefreshUI, then takes the row's PayType and EarnType.
  void OpenInfo(const ShopItemInfo* _itemInfo);
  // What the entry gives (a skill: level and percent), and the price.
  void RefreshUI();
  // Press effect; then, if the price can be paid, the grant and the payment in one write.
  void OnBtnBuyCilck();

  ll::GameObject* go{nullptr};
  const ShopItemInfo* itemInfo{nullptr};  // none when the table has no row for the entry
  ll::Text* txtGet{nullptr};              // "txtAdd"
  ll::Text* txtPay{nullptr};              // "txtPay"
  ll::Text* txtLevel{nullptr};            // "imgLevel/txtLevel", skill entries only
  ll::Button* btnBuy{nullptr};            // the button of go itself
  PayType payType{PayType::Gold};
  EarnType earnType{EarnType::Skill};
  int rank{0};                            // place on the page
  ll::RectTransform* rectTrans{nullptr};  // go's placed element, for the press effect
  ll::Image* imgPay{nullptr};             // "imgPay": the icon of the currency paid, if any
  int32_t itemId{0};
};

class ShopWindow : public PopupWindow<ShopWindow> {
 public:
  ll::Text* txtDiamond{nullptr};     // "diamond/txtDiamond"
  ll::GameObject* buyRoot{nullptr};  // "background/Scroll": one child per page
  std::vector<std::vector<std::unique_ptr<ItemInfoView>>> itemInfoDic;

  // ---- hooks ----
  // The controls, then InitDic.
  void InitCtrl() override;
  // RefreshUI.
  void OnPreOpen() override;
  // DiamondChange -> RefreshDiamond; the close button.
  void InitMsg() override;
  void ClearMsg() override;

  // One list per page of buyRoot; every child of a page but its last is an entry.
  void InitDic();
  // txtDiamond = the Diamond balance.
  void RefreshUI();
  // DiamondChange (payload ignored).
  void RefreshDiamond(const msg::ValueChange& data);
};
