// MainWindow: the heads-up display of normal play. Currency counters, grade and experience
// bar, cargo gauge with its Gold value and full warning, sell-site arrow, steering stick, the
// periodic gift button with its countdown ring, and the buttons that open the shop, upgrade,
// setting and gift windows. Sales pay through its flying currency icons (CreateUI). It
// computes nothing about steering or economy: the player manager feeds the stick and the
// arrow, the economy managers send value changes, the gift timer drives the gift button.
// Main thread only.
//
// Index: controls (looked up in InitCtrl), hooks, calls from other subsystems, handlers.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "frame/EconomyTypes.h"
#include "frame/Send.h"
#include "platform/tween/Tween.h"
#include "windows/BaseWindow.h"

namespace ll {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ll

class MainWindow : public BaseWindowWrapper<MainWindow> {
 public:
  // ---- controls (child paths under the window root) ----
  ll::RectTransform* ctrl{nullptr};      // "Root/rocker": the stick's base
  ll::RectTransform* imgCtrl{nullptr};   // "imgCtrl" under ctrl: the knob
  ll::Image* imgCapacity{nullptr};       // "Root/cargo/imgCapacity": cargo gauge fill
  ll::Text* txtCapacity{nullptr};        // "txtCapacity" under imgCapacity
  ll::Text* txtLevel{nullptr};           // "Root/level/txtLevel"
  ll::Text* txtExp{nullptr};             // "Root/level/txtExp"
  ll::Image* imgExp{nullptr};            // "Root/level/imgExp"
  ll::Text* txtGold{nullptr};            // "Root/Gold/txtGold"
  ll::Button* btnGold{nullptr};          // "Root/Gold/btnGold"
  ll::Text* txtFur{nullptr};             // "Root/fur/txtFur"
  ll::Button* btnFur{nullptr};           // "Root/fur/btnFur"
  ll::Text* txtDiamond{nullptr};         // "Root/diamond/txtDiamond"
  ll::Button* btnDiamond{nullptr};       // "Root/diamond/btnDiamond"
  ll::Button* btnUpgrade{nullptr};       // "Root/btnUpgrade"
  ll::Button* btnShop{nullptr};          // "Root/btnShop"
  ll::Button* btnSetting{nullptr};       // "Root/btnSetting"
  bool canCtrl{true};                    // gate of the window buttons
  ll::TweenHandle m_OffsetGoldSequence;  // the latest cargo-value count
  ll::GameObject* imgFull{nullptr};      // "Root/cargo/imgFull": cargo-full warning
  ll::RectTransform* cargo{nullptr};     // "Root/cargo": the gauge group
  ll::GameObject* imgHint{nullptr};      // "Root/btnUpgrade/Image": an upgrade is affordable
  ll::Text* txtOffsetGold{nullptr};      // "Gold/Text" under cargo
  ll::RectTransform* imgArrow{nullptr};  // "Root/imgArrow": sell-site arrow
  ll::RectTransform* txtDis{nullptr};    // "txtDis" under imgArrow (carries a Text)
  bool canScaleImg{false};               // the cargo gauge is pulsing
  float plusX{1.f};                      // 750 / screen width in pixels
  ll::Text* txtGiftGold{nullptr};        // "imgCountDown/imgGiftGold/txtGiftGold" under btnGift
  ll::Image* imgGiftFill{nullptr};       // "imgCountDown/imgCountDownFill" under btnGift
  ll::Button* btnGift{nullptr};          // "Root/Gift"

  // ---- hooks ----
  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override {}
  void InitMsg() override;
  void ClearMsg() override;

  // ---- called by other subsystems ----
  // Touch-down at `pos` (screen pixels): the stick's base jumps under the finger.
  void SetCtrlUI(const glm::vec2& pos);
  // Drag offset `dir` (screen pixels): the knob follows, kept within half the base's width.
  void SetCtrlImg(const glm::vec2& dir);
  // The stick back at its rest place (centre bottom), knob centred.
  void ResetCtrlUI();
  // Sell-site arrow: hidden within 10 units, else turned to `dir` degrees with the distance.
  void RefreshArrow(float dir, float dis);
  // Stops the cargo pulse; the gauge returns to scale 1 in 0.25 s.
  void StopScaleImgCargo();
  // Capacity text after a capacity purchase (the argument is not used).
  void RefreshCapacity(int32_t newCapacoty);
  // A flying icon of `count` of currency `type` that pays (GoldAdd) when it reaches its counter.
  void CreateUI(PayType type, int32_t count);
  // Where the flying icon of `type` lands (its counter), in the window root's centred units.
  glm::vec2 CounterTarget(PayType type);
  // Shows (ring full, adGold amount) or hides the gift button.
  void EnableGift(bool enable);
  // Countdown ring fill, 1 down to 0.
  void RefreshGiftFill(float percent);
  // Shows the upgrade hint exactly when some main upgrade is affordable.
  void RefreshHint();

  // ---- handlers ----
  void ChangeToShop() { ChangeWindow(WindowName::Shop); }
  void ChangeToUpgrade() { ChangeWindow(WindowName::Upgrade); }
  void ChangeToSetting() { ChangeWindow(WindowName::Setting); }
  void ChangeToGift() { ChangeWindow(WindowName::Gift); }
  // Blocks steering, then (if no popup is open yet) opens the window of `type`.
  void ChangeWindow(WindowName type);
  // GoldChange, FurChange, DiamondChange, CapacityChange, ExpChange: (old, new, UIInfoType ...).
  void RefreshUI(const msg::ValueChange& data);
  // GradeChange: (new grade).
  void RefreshGrade(const msg::GradeChange& data);
  // OffsetGoldChange: (old, new).
  void RefreshOffsetGold(const msg::OffsetGoldChange& data);
  // The cargo pulse: 1.1 then 0.9 over 0.5 s each, again while canScaleImg.
  void ImgCargoScale();

 private:
  void SetButtons(bool add);
  void CountCapacityStep(float v, int32_t newValue);
  void CountCapacityDone(int32_t newValue);
};
