/*
 * Shows five upgrades as rows and sells the next level of each. InitCtrl finds the controls,
 * OnPreOpen fills the rows from UpgradeMgr, and a buy button leads through its handler to
 * BuyLevel, which pays and raises the level; on success the handler redraws its own row. Each row
 * refresh ends in RefreshAllButton, because one Gold balance decides the colour of all five
 * buttons. Levels and prices are read from UpgradeMgr each time and not kept here.
 */
#include "windows/UpgradeWindow.h"

#include <limits>
#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "windows/MainWindow.h"
#include "windows/PopupWindow.h"

namespace {
// {0} is the value at the current level and {1} the value one level on, which the colour tag sets
// apart.
const char* const kRowDesc = "{0} to <color=#0BFD3F>{1}</color>";
const char* const kRopeDesc = "from {0} to <color=#0BFD3F>{1}</color>";

void SetText(ll::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

// Sets a row's three texts in the order level, description, price.
template <typename A, typename B>
void SetRow(ll::Text* level, ll::Text* desc, ll::Text* price, int32_t lv, const char* pattern, A from, B to,
            int32_t cost) {
  SetText(level, "Level " + ll::ToText(lv));
  SetText(desc, ll::Format(pattern, from, to));
  SetText(price, ll::ToText(cost));
}
}  // namespace

void UpgradeWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  optionRoot = w->Find("Root/UPGRADES/OptionRoot/options");
  FindCloseButton("Root/UPGRADES/btnClose");
  if (!optionRoot) ll::LogWarning("UpgradeWindow: control Root/UPGRADES/OptionRoot/options is missing");
  if (!btnClose) ll::LogWarning("UpgradeWindow: control Root/UPGRADES/btnClose is missing");
  // Holds the addresses of the window's own fields, so that one loop can fill all twenty.
  struct Row {
    ll::Text** level;
    ll::Text** desc;
    ll::Text** price;
    ll::Button** buy;
  };
  // The table's order is the child order under optionRoot: 0 power, 1 capacity, 2 speed, 3 range,
  // 4 rope. Rows are found by index, not by name, so reordering the children without this table
  // would put one upgrade's texts and buy handler on another's row.
  const Row rows[5] = {{&txtPowerLevel, &txtPowerDesc, &txtPowerPrice, &btnPowerBuy},
                       {&txtCapacityLevel, &txtCapacityDesc, &txtCapacityPrice, &btnCapacityBuy},
                       {&txtSpeedLevel, &txtSpeedDesc, &txtSpeedPrice, &btnSpeedBuy},
                       {&txtRangeLevel, &txtRangeDesc, &txtRangePrice, &btnRangeBuy},
                       {&txtRopeLevel, &txtRopeDesc, &txtRopePrice, &btnRopeBuy}};
  for (int i = 0; i < 5; ++i) {
    ll::GameObject* row = optionRoot ? optionRoot->GetChild(i) : nullptr;
    *rows[i].level = Util::GetChildControl<ll::Text>(row, "Level");
    *rows[i].desc = Util::GetChildControl<ll::Text>(row, "txtDesc");
    *rows[i].buy = Util::GetChildControl<ll::Button>(row, "btnBuy");
    *rows[i].price = Util::GetChildControl<ll::Text>(row, "btnBuy/txtBuy");
    if (!*rows[i].level || !*rows[i].desc || !*rows[i].buy || !*rows[i].price)
      ll::LogWarning("UpgradeWindow: row " + ll::ToText(i) + " lacks Level, txtDesc, btnBuy or btnBuy/txtBuy");
  }
}

void UpgradeWindow::OnPreOpen() { Refresh(); }

void UpgradeWindow::InitMsg() { SetButtons(true); }
void UpgradeWindow::ClearMsg() { SetButtons(false); }

void UpgradeWindow::SetButtons(bool add) {
  // Adding and removing use the same list, so each listener wired by InitMsg has its counterpart
  // in ClearMsg; a new button needs one entry here.
  ll::WireButtons(
      {
          {btnPowerBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyPower>(this)},
          {btnCapacityBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyCapacity>(this)},
          {btnSpeedBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuySpeed>(this)},
          {btnRangeBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyRange>(this)},
          {btnRopeBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyRope>(this)},
          CloseWire(),
      },
      add);
}

// ---- rows ----
void UpgradeWindow::Refresh() {
  RefreshPower();
  RefreshCapacity();
  RefreshSpeed();
  RefreshRange();
  RefreshRope();
}

void UpgradeWindow::RefreshPower() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.CatchPower();
  // The offsets 8 and 10 differ by the factor 2, so the right value is the left one a level later:
  // read as 2 * l + 8, level 1 gives 10 to 12.
  SetRow(txtPowerLevel, txtPowerDesc, txtPowerPrice, l, kRowDesc, econ::Linear(2, l, 8), econ::Linear(2, l, 10),
         u.powerPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshCapacity() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.Capacity();
  SetRow(txtCapacityLevel, txtCapacityDesc, txtCapacityPrice, l, kRowDesc, econ::Linear(3, l, 7),
         econ::Linear(3, l, 10), u.capacityPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshSpeed() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.MoveSpeed();
  // One point per level: level 1 shows 15 to 16. A stored level may sit near the 32-bit maximum,
  // where a plain + would overflow.
  SetRow(txtSpeedLevel, txtSpeedDesc, txtSpeedPrice, l, kRowDesc, econ::SaturatingAdd(l, 14),
         econ::SaturatingAdd(l, 15), u.speedPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshRange() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.CatchRange();
  const float lf = static_cast<float>(l);
  // Half a point per level: level 4 shows 0.5 * 4 + 14.5 = 16.5 to 17. These floats are why SetRow
  // takes its two values as template types.
  SetRow(txtRangeLevel, txtRangeDesc, txtRangePrice, l, kRowDesc, 0.5f * lf + 14.5f, 0.5f * lf + 15.f, u.rangePrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshRope() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.Rope();
  // The rope row shows the level itself, so level 3 reads "from 3 to 4".
  SetRow(txtRopeLevel, txtRopeDesc, txtRopePrice, l, kRopeDesc, l, econ::SaturatingAdd(l, 1), u.ropePrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshAllButton() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  RefreshButton(u.powerPrice, btnPowerBuy);
  RefreshButton(u.capacityPrice, btnCapacityBuy);
  RefreshButton(u.speedPrice, btnSpeedBuy);
  RefreshButton(u.rangePrice, btnRangeBuy);
  RefreshButton(u.ropePrice, btnRopeBuy);
}

void UpgradeWindow::RefreshButton(int32_t price, ll::Button* btn) {
  // The colour only informs; whether the sale happens is decided by TryBuy in BuyLevel at the
  // moment of the tap.
  Popup::PaintBuyButton(btn, CurrencyMgr::Instance().CheckCanBuy(PayType::Gold, price));
}

// ---- purchases ----
namespace {
// Pays `price` in Gold and raises the level read by `get` through `set`, both in one store
// batch; false when the Gold does not pay, or when the level is at the end of the 32-bit range
// (a store holding it), where no next level exists to pay for.
bool BuyLevel(int32_t price, int32_t (UpgradeMgr::*get)() const, void (UpgradeMgr::*set)(int32_t)) {
  UpgradeMgr& u = UpgradeMgr::Instance();
  // Checked before paying: at the maximum there is no higher level to store, so the Gold would buy
  // nothing.
  if ((u.*get)() == std::numeric_limits<int32_t>::max()) return false;
  {
    // The scope holds the payment and the new level together. The batch ends at the closing brace,
    // before the sound, and also when TryBuy fails and the function returns early.
    LocalSave::Batch batch;
    if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, price)) return false;
    (u.*set)(econ::SaturatingAdd((u.*get)(), 1));
  }
  SoundMgr::PlayEffect(Sounds::kUpgrade);
  return true;
}
}  // namespace

void UpgradeWindow::OnBuyPower() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  // The getter and setter must belong to the same upgrade as the price, or paying for one would
  // raise another. The price goes in by value, so the amount charged is the one read before the
  // level changes; RefreshPower then reads powerPrice again.
  if (BuyLevel(u.powerPrice, &UpgradeMgr::CatchPower, &UpgradeMgr::SetCatchPower)) RefreshPower();
}

void UpgradeWindow::OnBuyCapacity() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (BuyLevel(u.capacityPrice, &UpgradeMgr::Capacity, &UpgradeMgr::SetCapacity)) RefreshCapacity();
}

void UpgradeWindow::OnBuySpeed() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (BuyLevel(u.speedPrice, &UpgradeMgr::MoveSpeed, &UpgradeMgr::SetMoveSpeed)) RefreshSpeed();
}

void UpgradeWindow::OnBuyRange() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (BuyLevel(u.rangePrice, &UpgradeMgr::CatchRange, &UpgradeMgr::SetCatchRange)) RefreshRange();
}

void UpgradeWindow::OnBuyRope() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (BuyLevel(u.ropePrice, &UpgradeMgr::Rope, &UpgradeMgr::SetRope)) RefreshRope();
}
