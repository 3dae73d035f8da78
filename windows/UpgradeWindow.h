// UpgradeWindow: the popup in which the five main vehicle upgrades are bought with Gold:
// catch power, capacity, move speed, catch range and ropes. One row per upgrade with its
// level, the value before and after the next level, the price on the buy button, and the
// button coloured by whether the Gold balance pays it. Main thread only.
#pragma once
#include <cstdint>

#include "windows/PopupWindow.h"

namespace ll {
class Button;
class GameObject;
class Text;
}  // namespace ll

class UpgradeWindow : public PopupWindow<UpgradeWindow, PopupAnim::Self> {
 public:
  ll::GameObject* optionRoot{nullptr};  // "Root/UPGRADES/OptionRoot/options": rows 0..4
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

 private:
  void SetButtons(bool add);
};
