/*
 * Carries the gift from the collect button to the payment: InitMsg stores a callback in getGold,
 * OnCollectClick hands it to the ad layer along with the video, and AddGold pays, resets the HUD's
 * gift state and closes the window. Gold is added in that callback alone, so a click by itself
 * pays nothing.
 */
#include "windows/GiftWindow.h"

#include "ads/AdManager.h"
#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "windows/MainWindow.h"
#include "windows/PopupWindow.h"
#include "windows/WindowMgr.h"

void GiftWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  FindCloseButton("Root/btnClose");
  btnCollect = Util::GetChildControl<ll::Button>(w, "Root/btnCollect");
  txtGold = Util::GetChildControl<ll::Text>(w, "Root/imgBox/imgGold/txtGold");
  if (!btnClose || !btnCollect || !txtGold) ll::LogWarning("GiftWindow: the template lacks some of its controls");
}

void GiftWindow::OnPreOpen() { Popup::SetText(txtGold, ll::ToText(CurrencyMgr::Instance().adGold)); }

void GiftWindow::InitMsg() {
  SetButtons(true);
  // The ad layer may call the reward some time later: through a handle, never a dangling window.
  ll::Ref<GiftWindow> self(this);
  getGold = [self] {
    if (GiftWindow* w = self.get()) w->AddGold();
  };
}

void GiftWindow::ClearMsg() {
  SetButtons(false);
  // InitMsg sets it again when the window is next opened.
  getGold = nullptr;
}

void GiftWindow::SetButtons(bool add) {
  ll::WireButtons(
      {
          CloseWire(),
          {btnCollect, ll::UiAction::Bind<&GiftWindow::OnCollectClick>(this)},
      },
      add);
}

void GiftWindow::OnCollectClick() {
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardADReady()) return;  // no video ready: nothing happens
  ads->ShowRewardAD("Gift", getGold);
}

void GiftWindow::AddGold() {
  CurrencyMgr& c = CurrencyMgr::Instance();
  c.SetGold(econ::SaturatingAdd(c.Gold(), c.adGold));
  SoundMgr::PlayEffect(Sounds::kCoin);
  // The HUD may not exist when the reward arrives; the payment above does not depend on it.
  if (MainWindow* hud = MainWindow::Instance()) hud->EnableGift(false);
  BattleMgr::Instance().canCount = true;
  // This path closes through WindowMgr rather than the close button, so it gives the controls back
  // itself.
  Popup::GiveControlsBack();
  WindowMgr::Instance().CloseWindow<GiftWindow>();
}
