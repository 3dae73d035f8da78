// BlackmarketWindow: the popup of the black market site. Three capped vehicle upgrades paid
// with Fur, one row per BlackmarketType (Engine, Storage, Strong), each driven by a
// BlackMarketInfoView; and the black-market car, a five-step Gold upgrade shown with level
// stars. Levels, caps and prices belong to UpgradeMgr; payment to CurrencyMgr. The car's
// level is raised together with its payment, in one store write. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/EconomyTypes.h"
#include "windows/PopupWindow.h"

namespace ll {
class Button;
class GameObject;
class Text;
}  // namespace ll

// One Fur row of the black market. Owned by the window for its lifetime; its buy button's
// listener is added at construction and never removed.
class BlackMarketInfoView {
 public:
  BlackMarketInfoView(ll::GameObject* _go, BlackmarketType _type);

  // Level text, description and price from the row's level and cap, then RefreshButton.
  void RefreshUI();
  // Grey at the cap; otherwise green when the Fur pays the price, else grey.
  void RefreshButton();
  // Below the cap and paid: the row's level + 1, then RefreshUI of this row only.
  void OnBuyClick();

  ll::GameObject* go{nullptr};
  ll::Text* txtLevel{nullptr};  // "txtLevel"
  ll::Text* txtDesc{nullptr};   // "txtDesc"
  ll::Text* txtPrice{nullptr};  // "btnBuy/txtPrice"
  ll::Button* btnBuy{nullptr};  // "btnBuy"
  BlackmarketType type{BlackmarketType::Engine};
  int32_t price{0};  // Fur price of the next level
  bool isMax{false};
};

class BlackmarketWindow : public PopupWindow<BlackmarketWindow, PopupAnim::Self> {
 public:
  std::vector<std::unique_ptr<BlackMarketInfoView>> infoList;
  ll::GameObject* infoRoot{nullptr};  // "Root/UPGRADES": child i is the row of BlackmarketType i
  ll::Button* btnBuyCar{nullptr};     // "car/btnBuy"
  ll::Text* txtCarLevel{nullptr};     // "car/txtLevel"
  ll::Text* txtCarPrice{nullptr};     // "car/btnBuy/txtPrice"
  ll::GameObject* starRoot{nullptr};  // "car/LevelStar": one star image per car level

  // ---- hooks ----
  // The controls, then InitInfoList.
  void InitCtrl() override;
  // Every star dimmed (black, alpha 110/255), then RefreshUI.
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  // One view per BlackmarketType on child i of infoRoot.
  void InitInfoList();
  // The car button's colour, every row, the car's level text, stars and price.
  void RefreshUI();

  // ---- handlers ----
  // Below the cap and paid: the car's level + 1 with the payment, the press effect, RefreshUI.
  void OnBuyCarClick();

 private:
  void SetButtons(bool add);
};
