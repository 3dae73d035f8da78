/*
 * Draws the farm state held by FarmMgr and turns clicks into purchases or a collection. Opening
 * repaints everything through RefreshUI; while the window listens, messages update just the gold
 * count and the ring. A purchase pays through CurrencyMgr, raises the level in FarmMgr and then
 * repaints its own half from there, so the window keeps no copy of levels or prices. InitCtrl has
 * to run before the other hooks, which use the controls it finds.
 */
#include "windows/FarmWindow.h"

#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/FarmMgr.h"
#include "economy/GradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "windows/PopupWindow.h"
#include "windows/PressEffect.h"
#include "windows/WindowMgr.h"

using Popup::SetText;

void FarmWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  FindCloseButton("Root/btnClose");
  duration = w->Find("Root/UPGRADES/Duration");
  // The controls of each upgrade are looked up under their own panel, which lets both panels use
  // the same child names.
  btnDuration = Util::GetChildControl<ll::Button>(duration, "btnBuy");
  txtDurationLevel = Util::GetChildControl<ll::Text>(duration, "txtLevel");
  txtDurationPrice = Util::GetChildControl<ll::Text>(duration, "btnBuy/txtPrice");
  txtDurationDesc = Util::GetChildControl<ll::Text>(duration, "txtDesc");
  quantity = w->Find("Root/UPGRADES/Quantity");
  btnQuantity = Util::GetChildControl<ll::Button>(quantity, "btnBuy");
  txtQuantityLevel = Util::GetChildControl<ll::Text>(quantity, "txtLevel");
  txtQuantityPrice = Util::GetChildControl<ll::Text>(quantity, "btnBuy/txtPrice");
  txtQuantityDesc = Util::GetChildControl<ll::Text>(quantity, "txtDesc");
  imgRate = Util::GetChildControl<ll::Image>(w, "GetArea/Rate/imgRate");
  txtCount = Util::GetChildControl<ll::Text>(w, "GetArea/Rate/txtCount");
  btnCollect = Util::GetChildControl<ll::Button>(w, "GetArea/btnCollect");
  hint = w->Find("GetArea/hint");
  txtOpens = w->Find("GetArea/txtOpens");
  // hint and txtOpens are not part of this check; RefreshOpens tests each for null before using
  // it.
  if (!btnClose || !btnDuration || !txtDurationLevel || !txtDurationPrice || !txtDurationDesc || !btnQuantity ||
      !txtQuantityLevel || !txtQuantityPrice || !txtQuantityDesc || !imgRate || !txtCount || !btnCollect)
    ll::LogWarning("FarmWindow: the template lacks some of its controls");
}

void FarmWindow::OnPreOpen() { RefreshUI(); }

void FarmWindow::InitMsg() { SetListeners(true); }
void FarmWindow::ClearMsg() { SetListeners(false); }

void FarmWindow::SetListeners(bool add) {
  // RefreshGold is overloaded and a template argument must name one exact function, so the cast
  // picks the version that takes the message.
  constexpr auto gold = static_cast<void (FarmWindow::*)(const msg::RefreshNowGold&)>(&FarmWindow::RefreshGold);
  if (add) {
    Send::RegisterMsg<SendType::RefreshNowGold, gold>(this);
    Send::RegisterMsg<SendType::FarmRate, &FarmWindow::SetRate>(this);
  } else {
    Send::UnregisterMsg<SendType::RefreshNowGold, gold>(this);
    Send::UnregisterMsg<SendType::FarmRate, &FarmWindow::SetRate>(this);
  }
  ll::WireButtons(
      {
          {btnDuration, ll::UiAction::Bind<&FarmWindow::OnBuyDuration>(this)},
          {btnQuantity, ll::UiAction::Bind<&FarmWindow::OnBuyQuantity>(this)},
          CloseWire(),
          {btnCollect, ll::UiAction::Bind<&FarmWindow::OnCollectClick>(this)},
      },
      add);
}

void FarmWindow::RefreshUI() {
  RefreshDuration();
  RefreshQuantity();
  RefreshGold();
  RefreshOpens();
}

void FarmWindow::RefreshOpens() {
  // The two objects exclude each other: at grade 1 txtOpens shows, from grade 2 on the hint does.
  const bool open = GradeMgr::Instance().CurGrade() >= 2;
  if (txtOpens) txtOpens->SetActive(!open);
  if (hint) hint->SetActive(open);
}

void FarmWindow::RefreshDuration() {
  FarmMgr& f = FarmMgr::Instance();
  const int32_t t = f.DurationDescNow();
  if (f.Duration() < f.maxDuration) {
    SetText(txtDurationLevel, "Level " + ll::ToText(f.Duration()));
    // With t = 30 the text reads "30s to 25s", the second number in green. The step of 5 seconds
    // is written here, so it has to match what one level changes in FarmMgr.
    SetText(txtDurationDesc, ll::Format("{0}s to <color=#0BFD3F>{1}s</color>", t, t - 5));
    SetText(txtDurationPrice, ll::ToText(f.DurationPrice()));
  } else {
    SetText(txtDurationLevel, "Level Max");
    SetText(txtDurationDesc, ll::Format("{0}s", t));
    SetText(txtDurationPrice, "--");
  }
  RefreshButton(f.DurationPrice(), btnDuration);
}

void FarmWindow::RefreshQuantity() {
  FarmMgr& f = FarmMgr::Instance();
  const int32_t q = f.QuantityDescNow();
  if (f.Quantity() < f.maxQuantity) {
    SetText(txtQuantityLevel, "Level " + ll::ToText(f.Quantity()));
    // With q = 10 the text reads "10 to 15"; this step of 5 is also written here and has to match
    // FarmMgr.
    SetText(txtQuantityDesc, ll::Format("{0} to <color=#0BFD3F>{1}</color>", q, q + 5));
    SetText(txtQuantityPrice, ll::ToText(f.QuantityPrice()));
  } else {
    SetText(txtQuantityLevel, "Level Max");
    SetText(txtQuantityDesc, ll::ToText(q));
    SetText(txtQuantityPrice, "--");
  }
  RefreshButton(f.QuantityPrice(), btnQuantity);
}

void FarmWindow::RefreshGold() { SetText(txtCount, ll::ToText(FarmMgr::Instance().NowGold())); }

// Takes the amount from the message, while the overload without arguments asks FarmMgr and serves
// the opening, when no message has come yet.
void FarmWindow::RefreshGold(const msg::RefreshNowGold& data) { SetText(txtCount, ll::ToText(data.nowGold)); }

void FarmWindow::RefreshButton(int32_t price, ll::Button* btn) {
  // This sets the look of the button and does not block it: the buy handlers test the cap and the
  // payment themselves.
  Popup::PaintBuyButton(btn, CurrencyMgr::Instance().CheckCanBuy(PayType::Gold, price));
}

void FarmWindow::SetRate(const msg::FarmRate& data) {
  if (!imgRate) return;
  imgRate->SetFillAmount(data.rate);
}

void FarmWindow::OnBuyDuration() {
  FarmMgr& f = FarmMgr::Instance();
  // Tested before paying, so a click at the top level costs nothing.
  if (f.Duration() >= f.maxDuration) return;
  {
    LocalSave::Batch batch;  // the Gold and the level reach the store together
    // A refused payment returns before the level changes, with no repaint, sound or press effect.
    if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, f.DurationPrice())) return;
    f.SetDuration(econ::SaturatingAdd(f.Duration(), 1));
  }
  // Has to follow SetDuration, because the level, the preview and the next price are read back
  // from FarmMgr.
  RefreshDuration();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
  PressEffect::Play(btnDuration ? &btnDuration->GetGameObject() : nullptr);
}

void FarmWindow::OnBuyQuantity() {
  FarmMgr& f = FarmMgr::Instance();
  // Same order as in OnBuyDuration: cap, payment, level, and the repaint last.
  if (f.Quantity() >= f.maxQuantity) return;
  {
    LocalSave::Batch batch;  // the Gold and the level reach the store together
    if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, f.QuantityPrice())) return;
    f.SetQuantity(econ::SaturatingAdd(f.Quantity(), 1));
  }
  RefreshQuantity();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
  PressEffect::Play(btnQuantity ? &btnQuantity->GetGameObject() : nullptr);
}

void FarmWindow::OnCollectClick() {
  PressEffect::Play(btnCollect ? &btnCollect->GetGameObject() : nullptr);
  // Read before Collect empties the farm store, since afterwards the amount could no longer tell
  // whether there was anything to collect. A click on an empty store gives the press effect but no
  // coin sound.
  const bool any = FarmMgr::Instance().NowGold() > 0;
  {
    LocalSave::Batch batch;  // the Gold and the emptied farm store reach the store together
    FarmMgr::Instance().Collect();
  }
  if (any) SoundMgr::PlayEffect(Sounds::kCoin);
}
