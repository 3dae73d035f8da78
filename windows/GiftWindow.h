// GiftWindow: opened from the HUD's gift button while the periodic gift is offered. The
// player watches a rewarded video (placement "Gift") and receives adGold Gold, added with the
// saturating sum; the gift button then hides and the gift timer counts towards the next offer.
// No video ready: the collect button does nothing. Main thread only.
#pragma once
#include <functional>

#include "platform/tween/Tween.h"
#include "windows/BaseWindow.h"

namespace ll {
class Button;
class Text;
}  // namespace ll

class GiftWindow : public BaseWindowWrapper<GiftWindow> {
 public:
  ll::Button* btnClose{nullptr};    // "Root/btnClose"
  ll::Button* btnCollect{nullptr};  // "Root/btnCollect"
  ll::Text* txtGold{nullptr};       // "Root/imgBox/imgGold/txtGold"
  std::function<void()> getGold;    // holds AddGold while the window is open

  void InitCtrl() override;
  // txtGold = adGold.
  void OnPreOpen() override;
  // Grows from scale 0 to 1 in 0.25 s.
  void OnOpen() override;
  // Shrinks to scale 0 in 0.25 s; the window stays active and holds no mask.
  void OnClose() override;
  // The two buttons, and getGold = AddGold.
  void InitMsg() override;
  void ClearMsg() override;

  // A rewarded video ready: shows it under "Gift" with getGold as its reward; else nothing.
  void OnCollectClick();
  // The reward: Gold + adGold, the gift button hidden, the gift timer counting again, the
  // controls back and the window closed (a no-op when it was closed already).
  void AddGold();
  void OnCloseClick();

 private:
  void SetButtons(bool add);
  ll::TweenHandle m_scaleTween;
};
