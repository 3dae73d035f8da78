// ExchangerWindow: the popup of the exchange site. Shows the player's Fur and what it is
// worth in Gold (100 Gold per Fur) and exchanges it all at once; at the Gold ceiling only the
// Fur that still fits is exchanged and the rest is kept. Main thread only.
#pragma once
#include "windows/PopupWindow.h"

namespace ll {
class Button;
class Text;
}  // namespace ll

class ExchangerWindow : public PopupWindow<ExchangerWindow, PopupAnim::Self> {
 public:
  ll::Text* txtFur{nullptr};         // "Root/EXCHANGER/options/txtFur"
  ll::Text* txtGold{nullptr};        // "Root/EXCHANGER/options/txtGold"
  ll::Button* btnExchange{nullptr};  // "Root/EXCHANGER/options/btnExchange"

  void InitCtrl() override;
  // txtFur = Fur, txtGold = Fur × 100 (in 64 bits: no overflow); not updated while open.
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  // CurrencyMgr.FurToGold (both balances in one store write), then OnCloseClick.
  void OnBtnExchangerClick();

 private:
  void SetButtons(bool add);
};
