// ExchangerWindow: the popup of the exchange site. Shows the player's Fur and what it is
// worth in Gold (100 Gold per Fur) and exchanges it all at once; at the Gold ceiling only the
// Fur that still fits is exchanged and the rest is kept. Main thread only.
#pragma once
#include "platform/tween/Tween.h"
#include "windows/BaseWindow.h"

namespace ll {
class Button;
class Text;
}  // namespace ll

class ExchangerWindow : public BaseWindowWrapper<ExchangerWindow> {
 public:
  ll::Text* txtFur{nullptr};         // "Root/EXCHANGER/options/txtFur"
  ll::Text* txtGold{nullptr};        // "Root/EXCHANGER/options/txtGold"
  ll::Button* btnExchange{nullptr};  // "Root/EXCHANGER/options/btnExchange"
  ll::Button* btnClose{nullptr};     // "Root/EXCHANGER/btnClose"

  void InitCtrl() override;
  // txtFur = Fur, txtGold = Fur × 100 (in 64 bits: no overflow); not updated while open.
  void OnPreOpen() override;
  // Grows from scale 0 to 1 in 0.25 s.
  void OnOpen() override;
  // Shrinks to scale 0 in 0.25 s; the window stays active and holds no mask.
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  // CurrencyMgr.FurToGold (both balances in one store write), then OnCloseClick.
  void OnBtnExchangerClick();
  void OnCloseClick();

 private:
  void SetButtons(bool add);
  ll::TweenHandle m_scaleTween;
};
