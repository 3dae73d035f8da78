#include "windows/UpgradeWindow.h"

#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/SoundMgr.h"
#include "frame/ToolMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "windows/MainWindow.h"
#include "windows/WorldLink.h"

namespace {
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
  ll::GameObject* w = &gameObject();
  optionRoot = w->Find("Root/UPGRADES/OptionRoot/options");
  btnClose = Util::GetChildControl<ll::Button>(w, "Root/UPGRADES/btnClose");
  if (!optionRoot) ll::LogWarning("UpgradeWindow: control Root/UPGRADES/OptionRoot/options is missing");
  if (!btnClose) ll::LogWarning("UpgradeWindow: control Root/UPGRADES/btnClose is missing");
  struct Row {
    ll::Text** level;
    ll::Text** desc;
    ll::Text** price;
    ll::Button** buy;
  };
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

void UpgradeWindow::OnOpen() {
  ll::GameObject* go = &gameObject();
  m_scaleTween.Kill(false);  // a close still shrinking the window
  go->transform().SetLocalScale(glm::vec3(0.f));
  m_scaleTween = ll::Tween::Scale(go, 1.f, 0.25f);
}

void UpgradeWindow::OnClose() {
  m_scaleTween.Kill(false);
  m_scaleTween = ll::Tween::Scale(&gameObject(), 0.f, 0.25f);
}

void UpgradeWindow::InitMsg() { SetButtons(true); }
void UpgradeWindow::ClearMsg() { SetButtons(false); }

void UpgradeWindow::SetButtons(bool add) {
  ll::WireButtons(
      {
          {btnPowerBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyPower>(this)},
          {btnCapacityBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyCapacity>(this)},
          {btnSpeedBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuySpeed>(this)},
          {btnRangeBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyRange>(this)},
          {btnRopeBuy, ll::UiAction::Bind<&UpgradeWindow::OnBuyRope>(this)},
          {btnClose, ll::UiAction::Bind<&UpgradeWindow::OnCloseClick>(this)},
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
  SetRow(txtPowerLevel, txtPowerDesc, txtPowerPrice, l, kRowDesc, 2 * l + 8, 2 * l + 10, u.powerPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshCapacity() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.Capacity();
  SetRow(txtCapacityLevel, txtCapacityDesc, txtCapacityPrice, l, kRowDesc, 3 * l + 7, 3 * l + 10, u.capacityPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshSpeed() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.MoveSpeed();
  SetRow(txtSpeedLevel, txtSpeedDesc, txtSpeedPrice, l, kRowDesc, l + 14, l + 15, u.speedPrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshRange() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.CatchRange();
  const float lf = static_cast<float>(l);
  SetRow(txtRangeLevel, txtRangeDesc, txtRangePrice, l, kRowDesc, 0.5f * lf + 14.5f, 0.5f * lf + 15.f, u.rangePrice);
  RefreshAllButton();
}

void UpgradeWindow::RefreshRope() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  const int32_t l = u.Rope();
  SetRow(txtRopeLevel, txtRopeDesc, txtRopePrice, l, kRopeDesc, l, l + 1, u.ropePrice);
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
  if (!btn) return;
  const bool canBuy = CurrencyMgr::Instance().CheckCanBuy(PayType::Gold, price);
  const glm::vec4 face = ToolMgr::HexToColor(canBuy ? "#5CC602FF" : "#989898FF");
  const glm::vec4 border = ToolMgr::HexToColor(canBuy ? "#006A00ff" : "#989898FF");
  if (auto* img = btn->gameObject().GetComponent<ll::Image>()) img->color = face;
  if (auto* outline = btn->gameObject().GetComponent<ll::Outline>()) outline->effectColor = border;
}

// ---- purchases ----
void UpgradeWindow::OnBuyPower() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.powerPrice)) return;
  u.SetCatchPower(u.CatchPower() + 1);
  RefreshPower();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

void UpgradeWindow::OnBuyCapacity() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.capacityPrice)) return;
  u.SetCapacity(u.Capacity() + 1);
  RefreshCapacity();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

void UpgradeWindow::OnBuySpeed() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.speedPrice)) return;
  u.SetMoveSpeed(u.MoveSpeed() + 1);
  RefreshSpeed();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

void UpgradeWindow::OnBuyRange() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.rangePrice)) return;
  u.SetCatchRange(u.CatchRange() + 1);
  RefreshRange();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

void UpgradeWindow::OnBuyRope() {
  UpgradeMgr& u = UpgradeMgr::Instance();
  if (!CurrencyMgr::Instance().TryBuy(PayType::Gold, u.ropePrice)) return;
  u.SetRope(u.Rope() + 1);
  RefreshRope();
  SoundMgr::PlayEffect(Sounds::kUpgrade);
}

void UpgradeWindow::OnCloseClick() {
  WorldLink::Main().SetPlayerCanCtrl(true);
  if (MainWindow* hud = MainWindow::Instance()) hud->canCtrl = true;
  WindowMgr::Instance().CloseWindow<UpgradeWindow>();
}
