// GiftWindow: opened from the HUD's gift button while the periodic gift is offered. The
// player watches a rewarded video (placement "Gift") and receives adGold Gold, added with the
// saturating sum; the gift button then hides and the gift timer counts towards the next offer.
// No video ready: the collect button does nothing. Main thread only.
#pragma once
#include <functional>

#include "windows/PopupWindow.h"

namespace ll {
class Button;
class Text;
}  // namespace ll

class GiftWindow : public PopupWindow<GiftWindow, PopupAnim::Self> {
 public:
  ll::Button* btnCollect{nullptr};  // "Root/btnCollect"
  ll::Text* txtGold{nullptr};       // "Root/imgBox/imgGold/txtGold"
  std::function<void()> getGold;    // holds AddGold while the window is open

  void InitCtrl() override;
  // txtGold = adGold.
  void OnPreOpen() override;
  // The two buttons, and getGold = AddGold.
  void InitMsg() override;
  void ClearMsg() override;

  // A rewarded video ready: shows it under "Gift" with getGold as its reward; else nothing.
  void OnCollectClick();
  // The reward: Gold + adGold, the gift button hidden, the gift timer counting again, the
  // controls back and the window closed (a no-op when it was closed already).
  void AddGold();

 private:
  void SetButtons(bool add);
};
