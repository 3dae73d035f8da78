/*
 * Previews the exchange when the popup opens and, on the exchange button, converts Fur through
 * CurrencyMgr and closes. InitMsg and ClearMsg pass the same button list through one helper, so
 * whatever is wired is also unwired.
 */
#include "windows/ExchangerWindow.h"

#include <cstdint>

#include "economy/CurrencyMgr.h"
#include "frame/LocalSave.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "windows/PopupWindow.h"
#include "windows/WindowMgr.h"

void ExchangerWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  txtFur = Util::GetChildControl<ll::Text>(w, "Root/EXCHANGER/options/txtFur");
  txtGold = Util::GetChildControl<ll::Text>(w, "Root/EXCHANGER/options/txtGold");
  btnExchange = Util::GetChildControl<ll::Button>(w, "Root/EXCHANGER/options/btnExchange");
  FindCloseButton("Root/EXCHANGER/btnClose");
  if (!txtFur || !txtGold || !btnExchange || !btnClose)
    ll::LogWarning("ExchangerWindow: the template lacks some of its controls");
}

void ExchangerWindow::OnPreOpen() {
  const int32_t fur = CurrencyMgr::Instance().Fur();
  Popup::SetText(txtFur, ll::ToText(fur));
  // The cast comes before the multiplication: 30,000,000 Fur gives 3,000,000,000, which 32 bits
  // cannot hold.
  Popup::SetText(txtGold, ll::ToText(static_cast<int64_t>(fur) * 100));
}

void ExchangerWindow::InitMsg() { SetButtons(true); }
void ExchangerWindow::ClearMsg() { SetButtons(false); }

void ExchangerWindow::SetButtons(bool add) {
  ll::WireButtons(
      {
          {btnExchange, ll::UiAction::Bind<&ExchangerWindow::OnBtnExchangerClick>(this)},
          CloseWire(),
      },
      add);
}

void ExchangerWindow::OnBtnExchangerClick() {
  CurrencyMgr& c = CurrencyMgr::Instance();
  // The Fur balance before and after tells whether anything was exchanged. With no Fur, or no room
  // left for Gold, no coin sounds, yet the popup still closes.
  const int32_t furBefore = c.Fur();
  // Gold up and Fur down reach the store together: a kill between them cannot pay twice.
  {
    LocalSave::Batch batch;
    c.FurToGold();
  }
  if (c.Fur() != furBefore) SoundMgr::PlayEffect(Sounds::kCoin);
  OnCloseClick();
}
