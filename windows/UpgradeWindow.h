// UpgradeWindow: the popup in which the five main vehicle upgrades are bought with Gold:
// catch power, capacity, move speed, catch range and ropes. One row per upgrade with its
// level, the value before and after the next level, the price on the buy button, and the
// button coloured by whether the Gold balance pays it. Main thread only.
#pragma once
#include <cstdint>

#include "platform/tween/Tween.h"
#include "windows/BaseWindow.h"

namespace ll {
class Button;
class GameObject;
class Text;
}  // namespace ll

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
 public:
  ll::GameObject* optionRoot{nullptr};  // "Root/UPGRADES/OptionRoot/options": rows 0..4
  ll::Button* btnClose{nullptr};        // "Root/UPGRADES/btnClose"
  ll::Text* txtPowerLevel{nullptr};
  ll::Text* txtPowerDesc{nullptr};
  ll::Text* txtPowerPrice{nullptr};
  ll::Button* btnPowerBuy{nullptr};
  ll::Text* txtCapacityLevel{nullptr};
  ll::Text* txtCapacityDesc{nullptr};
  ll::Text* txtCapacityPrice{nullptr};
  ll::Button* btnCapacityBuy{nullptr};
  ll::Text* txtSpeedLevel{nullptr};
  ll::Text* txtSpeedDesc{nullptr};
  ll::Text* txtSpeedPrice{nullptr};
  ll::Button* btnSpeedBuy{nullptr};
  ll::Text* txtRangeLevel{nullptr};
  ll::Text* txtRangeDesc{nullptr};
  ll::Text* txtRangePrice{nullptr};
  ll::Button* btnRangeBuy{nullptr};
  ll::Text* txtRopeLevel{nullptr};
  ll::Text* txtRopeDesc{nullptr};
  ll::Text* txtRopePrice{nullptr};
  ll::Button* btnRopeBuy{nullptr};

  // ---- hooks ----
  void InitCtrl() override;
  // Refresh.
  void OnPreOpen() override;
  // Grows the window from scale 0 to 1 in 0.25 s (game time).
  void OnOpen() override;
  // Shrinks the window to scale 0 in 0.25 s; it stays active and holds no mask.
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  // ---- rows ----
  void Refresh();
  void RefreshPower();
  void RefreshCapacity();
  void RefreshSpeed();
  void RefreshRange();
  void RefreshRope();
  void RefreshAllButton();
  // Green (face "#5CC602FF", outline "#006A00ff") when Gold pays `price`, else both "#989898FF".
  void RefreshButton(int32_t price, ll::Button* btn);

  // ---- handlers ----
  void OnBuyPower();
  void OnBuyCapacity();
  void OnBuySpeed();
  void OnBuyRange();
  void OnBuyRope();
  // Gives steering back, then closes the window.
  void OnCloseClick();

 private:
  void SetButtons(bool add);
  ll::TweenHandle m_scaleTween;
};
