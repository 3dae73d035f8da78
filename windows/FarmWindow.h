// FarmWindow: the popup of the farm site. It shows the farm's uncollected gold with a ring
// for the current production interval, collects the gold, and sells the two farm upgrades
// for Gold: Duration (a shorter interval) and Quantity (more gold per interval). Production,
// levels, caps and prices belong to FarmMgr; payment to CurrencyMgr. Main thread only.
#pragma once
#include <cstdint>

#include "frame/Send.h"
#include "windows/PopupWindow.h"

namespace ll {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace ll

class FarmWindow : public PopupWindow<FarmWindow, PopupAnim::Self> {
 public:
  ll::GameObject* duration{nullptr};    // "Root/UPGRADES/Duration"
  ll::Button* btnDuration{nullptr};     // "btnBuy" under duration
  ll::Text* txtDurationLevel{nullptr};  // "txtLevel" under duration
  ll::Text* txtDurationPrice{nullptr};  // "btnBuy/txtPrice" under duration
  ll::Text* txtDurationDesc{nullptr};   // "txtDesc" under duration
  ll::GameObject* quantity{nullptr};    // "Root/UPGRADES/Quantity"
  ll::Button* btnQuantity{nullptr};     // "btnBuy" under quantity
  ll::Text* txtQuantityLevel{nullptr};  // "txtLevel" under quantity
  ll::Text* txtQuantityPrice{nullptr};  // "btnBuy/txtPrice" under quantity
  ll::Text* txtQuantityDesc{nullptr};   // "txtDesc" under quantity
  ll::Image* imgRate{nullptr};          // "GetArea/Rate/imgRate": interval progress ring
  ll::Text* txtCount{nullptr};          // "GetArea/Rate/txtCount": uncollected gold
  ll::Button* btnCollect{nullptr};      // "GetArea/btnCollect"
  ll::GameObject* hint{nullptr};        // "GetArea/hint": "Ready to collect"
  ll::GameObject* txtOpens{nullptr};    // "GetArea/txtOpens": below grade 2, instead of the hint

  // ---- hooks ----
  void InitCtrl() override;
  // RefreshUI.
  void OnPreOpen() override;
  // RefreshNowGold -> RefreshGold(data), FarmRate -> SetRate; the four buttons.
  void InitMsg() override;
  void ClearMsg() override;

  // RefreshDuration, RefreshQuantity, RefreshGold.
  void RefreshUI();
  // Below grade 2 (the farm produces nothing yet) the window says when it opens.
  void RefreshOpens();
  void RefreshDuration();
  void RefreshQuantity();
  // txtCount = FarmMgr.NowGold.
  void RefreshGold();
  // RefreshNowGold: (new NowGold).
  void RefreshGold(const msg::RefreshNowGold& data);
  // Green when Gold pays `price`, else grey.
  void RefreshButton(int32_t price, ll::Button* btn);
  // FarmRate: (fraction of the interval elapsed) -> the ring's fill.
  void SetRate(const msg::FarmRate& data);

  // ---- handlers ----
  void OnBuyDuration();
  void OnBuyQuantity();
  // Press effect on the collect button and, at once, FarmMgr.Collect.
  void OnCollectClick();

 private:
  void SetListeners(bool add);
};
