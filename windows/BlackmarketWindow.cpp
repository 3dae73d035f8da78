/*
 * Shows and sells the black market's upgrades: three rows paid with Fur and a car paid with Gold.
 * Levels are read from UpgradeMgr at each refresh, while a row keeps the price and cap state of
 * its last refresh and uses them for the next purchase. A purchase takes the payment and raises
 * the level inside one LocalSave::Batch, then redraws from the new level. Rows wire their buy
 * buttons at construction; the window wires its own buttons on open and unwires them on close.
 */
#include "windows/BlackmarketWindow.h"

#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/SoundMgr.h"
#include "frame/ToolMgr.h"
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

namespace {
constexpr const char* kLitStar = "#B7FF2FFF";
const glm::vec4 kDimStar(0.f, 0.f, 0.f, 110.f / 255.f);

struct RowLevel {
  int32_t level;
  int32_t max;
};

// The one place that maps a row type to its level and cap; RaiseLevel is its writing counterpart,
// so a new type needs a case in both.
RowLevel LevelOf(BlackmarketType type) {
  UpgradeMgr& u = UpgradeMgr::Instance();
  switch (type) {
    case BlackmarketType::Engine:
      return {u.ExtraSpeed(), u.maxExtraSpeed};
    case BlackmarketType::Storage:
      return {u.ExtraCapacity(), u.maxExtraCapacity};
    case BlackmarketType::Strong:
      return {u.ExtraPower(), u.maxExtraPower};
  }
  // A type without a case gets 0 of 0, which RefreshUI treats as the cap, so such a row shows as
  // maxed and sells nothing.
  return {0, 0};
}

// Does not check the cap; OnBuyClick has done so through isMax before it gets here.
void RaiseLevel(BlackmarketType type) {
  UpgradeMgr& u = UpgradeMgr::Instance();
  switch (type) {
    case BlackmarketType::Engine:
      u.SetExtraSpeed(econ::SaturatingAdd(u.ExtraSpeed(), 1));
      break;
    case BlackmarketType::Storage:
      u.SetExtraCapacity(econ::SaturatingAdd(u.ExtraCapacity(), 1));
      break;
    case BlackmarketType::Strong:
      u.SetExtraPower(econ::SaturatingAdd(u.ExtraPower(), 1));
      break;
  }
}
}  // namespace

// ---- BlackMarketInfoView ----
BlackMarketInfoView::BlackMarketInfoView(ll::GameObject* _go, BlackmarketType _type) : go(_go), type(_type) {
  txtLevel = Util::GetChildControl<ll::Text>(go, "txtLevel");
  txtDesc = Util::GetChildControl<ll::Text>(go, "txtDesc");
  txtPrice = Util::GetChildControl<ll::Text>(go, "btnBuy/txtPrice");
  btnBuy = Util::GetChildControl<ll::Button>(go, "btnBuy");
  if (!txtLevel || !txtDesc || !txtPrice || !btnBuy) {
    ll::LogWarning("BlackmarketWindow: row " + std::string(EnumToString(type)) +
                   " lacks txtLevel, txtDesc, btnBuy or btnBuy/txtPrice");
  }
  if (btnBuy) btnBuy->onClick.AddListener(ll::UiAction::Bind<&BlackMarketInfoView::OnBuyClick>(this));
  // Fills in price and isMax before the first click can use them.
  RefreshUI();
}

// Below the cap the row shows the present effect and that of the next level; at the cap just the
// present one. An Engine row at level 3 shows 1.5 to 2, a Strong row at level 3 shows 3 to 4.
void BlackMarketInfoView::RefreshUI() {
  const RowLevel r = LevelOf(type);
  const int32_t e = r.level;
  const float ef = static_cast<float>(e);
  const char* const desc = "from {0} to <color=#0BFD3F>{1}</color>";
  if (e < r.max) {
    SetText(txtLevel, ll::Format("Lv {0}/{1}", e, r.max));
    switch (type) {
      case BlackmarketType::Engine:
        SetText(txtDesc, ll::Format(desc, 0.5f * ef, 0.5f * (ef + 1.f)));
        break;
      case BlackmarketType::Storage:
        SetText(txtDesc, ll::Format(desc, econ::Linear(2, e, 0), econ::Linear(2, e, 2)));
        break;
      case BlackmarketType::Strong:
        SetText(txtDesc, ll::Format(desc, e, econ::SaturatingAdd(e, 1)));
        break;
    }
    // Kept in the field so that the price shown, the price that colours the button and the price
    // OnBuyClick charges are the same number.
    price = econ::Linear(3, e, 3);
    SetText(txtPrice, ll::ToText(price));
    isMax = false;
  } else {
    SetText(txtLevel, "Lv MAX");
    switch (type) {
      case BlackmarketType::Engine:
        SetText(txtDesc, ll::ToText(0.5f * ef));
        break;
      case BlackmarketType::Storage:
        SetText(txtDesc, ll::ToText(econ::Linear(2, e, 0)));
        break;
      case BlackmarketType::Strong:
        SetText(txtDesc, ll::ToText(e));
        break;
    }
    SetText(txtPrice, "--");
    // The price field keeps its last value here, so RefreshButton and OnBuyClick both test isMax
    // before they use it.
    isMax = true;
  }
  // Must come last, since it reads the price and isMax set above.
  RefreshButton();
}

void BlackMarketInfoView::RefreshButton() {
  if (isMax) {
    Popup::PaintButton(btnBuy, Popup::kGrey, Popup::kGrey);
    return;
  }
  Popup::PaintBuyButton(btnBuy, CurrencyMgr::Instance().CheckCanBuy(PayType::Fur, price));
}

void BlackMarketInfoView::OnBuyClick() {
  if (isMax) return;
  {
    LocalSave::Batch batch;  // the Fur and the level reach the store together
    // A refused payment leaves before RaiseLevel, so the level stays as it was and neither the
    // redraw nor the sound follows.
    if (!CurrencyMgr::Instance().TryBuy(PayType::Fur, price)) return;
    RaiseLevel(type);
  }
  // Runs after the batch has ended and moves price to the next level, so a second tap pays the new
  // price.
  RefreshUI();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

// ---- BlackmarketWindow ----
void BlackmarketWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  infoRoot = w->Find("Root/UPGRADES");
  FindCloseButton("close");
  btnBuyCar = Util::GetChildControl<ll::Button>(w, "car/btnBuy");
  txtCarLevel = Util::GetChildControl<ll::Text>(w, "car/txtLevel");
  txtCarPrice = Util::GetChildControl<ll::Text>(w, "car/btnBuy/txtPrice");
  starRoot = w->Find("car/LevelStar");
  if (!infoRoot || !btnClose || !btnBuyCar || !txtCarLevel || !txtCarPrice || !starRoot)
    ll::LogWarning("BlackmarketWindow: the template lacks some of its controls");
  // Needs infoRoot from above. Each view draws itself as it is built, so the upgrade levels are
  // read here already.
  InitInfoList();
}

// Runs once, from InitCtrl: it appends to infoList without clearing it, and each view adds a
// listener to its button.
void BlackmarketWindow::InitInfoList() {
  const BlackmarketType types[] = {BlackmarketType::Engine, BlackmarketType::Storage, BlackmarketType::Strong};
  int i = 0;
  for (BlackmarketType t : types) {
    ll::GameObject* row = infoRoot ? infoRoot->GetChild(i) : nullptr;
    // Advances before the missing-row check, so a type stays tied to its own child index. With two
    // children, Engine takes 0, Storage takes 1, and Strong is logged and skipped.
    ++i;
    if (!row) {
      ll::LogWarning("BlackmarketWindow: Root/UPGRADES has no row for " + std::string(EnumToString(t)));
      continue;
    }
    infoList.push_back(std::make_unique<BlackMarketInfoView>(row, t));
  }
}

void BlackmarketWindow::OnPreOpen() {
  // RefreshUI lights stars but does not dim them, so they are reset here first.
  if (starRoot) {
    for (const auto& star : starRoot->Children())
      if (auto* img = star->GetComponent<ll::Image>()) img->color = kDimStar;
  }
  RefreshUI();
}

// BaseWindow calls these two in pairs, once per open and once per close, so handlers do not pile
// up over reopenings. The removal comes before the close animation, so the car cannot be bought
// while the window leaves.
void BlackmarketWindow::InitMsg() { SetButtons(true); }
void BlackmarketWindow::ClearMsg() { SetButtons(false); }

// One list serves both adding and removing, so a button entered here is covered in both
// directions.
void BlackmarketWindow::SetButtons(bool add) {
  ll::WireButtons(
      {
          CloseWire(),
          {btnBuyCar, ll::UiAction::Bind<&BlackmarketWindow::OnBuyCarClick>(this)},
      },
      add);
}

void BlackmarketWindow::RefreshUI() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  Popup::PaintBuyButton(btnBuyCar, CurrencyMgr::Instance().CheckCanBuy(PayType::Gold, u.blackShopCarPrice));
  for (auto& view : infoList) view->RefreshUI();
  const int32_t c = u.BlackShopCar();
  const int32_t n = u.maxBlackShopCar;
  const glm::vec4 lit = ToolMgr::HexToColor(kLitStar);
  const int stars = starRoot ? starRoot->ChildCount() : 0;
  // At level 2 of 5 the text reads 2 / 5 and the first two stars light up. The loops also stop at
  // the number of stars in the template, which may be smaller than the level.
  if (c < n) {
    SetText(txtCarLevel, ll::ToText(c) + " / " + ll::ToText(n));
    for (int i = 0; i < c && i < stars; ++i)
      if (auto* img = starRoot->GetChild(i)->GetComponent<ll::Image>()) img->color = lit;
    SetText(txtCarPrice, ll::ToText(u.blackShopCarPrice / 1000) + "K");
  } else {
    SetText(txtCarLevel, "Max");
    for (int i = 0; i < stars; ++i)
      if (auto* img = starRoot->GetChild(i)->GetComponent<ll::Image>()) img->color = lit;
    SetText(txtCarPrice, "--");
    // Has to follow the PaintBuyButton call at the top, whose colour it replaces once the cap is
    // reached.
    Popup::PaintButton(btnBuyCar, Popup::kGrey, Popup::kGrey);
  }
}

void BlackmarketWindow::OnBuyCarClick() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t c = u.BlackShopCar();
  if (c >= u.maxBlackShopCar) return;
  // The level rises with the payment, in the same store write: a second tap sees the new
  // level and price, and no kill can keep the Gold without the level.
  {
    LocalSave::Batch batch;
    // Paid before the level changes, so the price charged is the one for the current level.
    if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.blackShopCarPrice)) return;
    // Cannot overflow, since c is below the cap here.
    u.SetBlackShopCar(c + 1);
  }
  PressEffect::Play(btnBuyCar ? &btnBuyCar->GetGameObject() : nullptr);
  RefreshUI();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}
