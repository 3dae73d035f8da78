#include "world/BGMgr.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "economy/CapacityMgr.h"
#include "economy/EconomyMath.h"
#include "economy/GradeMgr.h"
#include "frame/AnimalType.h"
#include "frame/EnumNames.h"
#include "frame/LocalAssetMgr.h"
#include "frame/Util.h"
#include "platform/core/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "windows/BlackmarketWindow.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/MainWindow.h"
#include "windows/WindowList.h"
#include "windows/WindowMgr.h"
#include "world/DoorProxy.h"
#include "world/PlayerMgr.h"
#include "world/WorldLayers.h"

namespace {
// "rabbit" -> "Rabbit", "cow02" -> "Cow02": lower case, then the first letter upper case.
std::string TitleCase(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}
}  // namespace

void BGMgr::Init() {
  auto tpl = LocalAssetMgr::Instance().Load_Template("Level");
  if (!tpl) return;  // the loader logged the missing template
  SetupWorldLayers();
  const glm::vec3 origin(0.f);
  ll::GameObject* level = ll::Instantiate(*tpl, nullptr, origin);
  if (!level) return;  // Instantiate logged why
  bgGO = level;
  FindSites(*level);
  for (ShopButtonType t :
       {ShopButtonType::Exchange, ShopButtonType::BlackMarket, ShopButtonType::Farm, ShopButtonType::ExtraUpgrade})
    EnableShopUI(t, false);
  EnableDoor();
  RefreshFarm();
  BuildWalkableGround();
  InitMsg();
}

void BGMgr::FindSites(ll::GameObject& level) {
  sellShop = level.Find("SellShop");
  exchangeGO = level.Find("ExchangeShop/Exchange");
  farmGO = level.Find("farm/Farm");
  blackMarketGO = level.Find("BlackMarket/Blackmarket");
  extraShopGO = level.Find("house/StayTurned");
  btnExchange = Util::GetChildControl<ll::Button>(exchangeGO.get(), "btnExchange");
  btnFarm = Util::GetChildControl<ll::Button>(farmGO.get(), "btnFarm");
  btnBlackMarket = Util::GetChildControl<ll::Button>(blackMarketGO.get(), "btnBlackmarket");
  doorRoot = level.Find("door");
  farmRoot = level.Find("Farm");
}

void BGMgr::InitMsg() {
  Send::RegisterMsg<SendType::GradeChange, &BGMgr::RefreshDoor>(this);
  if (ll::Button* b = btnExchange.get()) b->onClick.AddListener(ll::UiAction::Bind<&BGMgr::OnBtnExchangeClick>(this));
  if (ll::Button* b = btnFarm.get()) b->onClick.AddListener(ll::UiAction::Bind<&BGMgr::OnFarmClick>(this));
  if (ll::Button* b = btnBlackMarket.get())
    b->onClick.AddListener(ll::UiAction::Bind<&BGMgr::OnBlackMarketClick>(this));
}

void BGMgr::ClearMsg() {
  Send::UnregisterMsg<SendType::GradeChange, &BGMgr::RefreshDoor>(this);
  if (ll::Button* b = btnExchange.get())
    b->onClick.RemoveListener(ll::UiAction::Bind<&BGMgr::OnBtnExchangeClick>(this));
  if (ll::Button* b = btnFarm.get()) b->onClick.RemoveListener(ll::UiAction::Bind<&BGMgr::OnFarmClick>(this));
  if (ll::Button* b = btnBlackMarket.get())
    b->onClick.RemoveListener(ll::UiAction::Bind<&BGMgr::OnBlackMarketClick>(this));
}

void BGMgr::EnableShopUI(ShopButtonType type, bool enable) {
  ll::GameObject* panel = nullptr;
  switch (type) {
    case ShopButtonType::Exchange:
      panel = exchangeGO.get();
      break;
    case ShopButtonType::BlackMarket:
      panel = blackMarketGO.get();
      break;
    case ShopButtonType::Farm:
      panel = farmGO.get();
      break;
    case ShopButtonType::ExtraUpgrade:
      panel = extraShopGO.get();
      break;
  }
  if (panel) panel->SetActive(enable);
}

void BGMgr::OpenSiteWindow(std::string_view name) {
  const std::string windowName(name);
  PlayerMgr::Instance().SetCtrl(false);
  WindowMgr::Instance().OpenWindow(windowName);
  // A window that could not be opened has no close button to give the controls back.
  if (!WindowMgr::Instance().IsOpen(windowName)) {
    PlayerMgr::Instance().SetCtrl(true);
    return;
  }
  if (MainWindow* hud = MainWindow::Instance()) hud->canCtrl = false;
}

void BGMgr::OnBtnExchangeClick() { OpenSiteWindow(WindowNameOf<ExchangerWindow>()); }
void BGMgr::OnFarmClick() { OpenSiteWindow(WindowNameOf<FarmWindow>()); }
void BGMgr::OnBlackMarketClick() { OpenSiteWindow(WindowNameOf<BlackmarketWindow>()); }

int BGMgr::DoorCount() const {
  ll::GameObject* root = doorRoot.get();
  return root ? root->ChildCount() : 0;
}

ll::GameObject* BGMgr::GetDoor(int index) const {
  ll::GameObject* root = doorRoot.get();
  return root ? root->GetChild(index) : nullptr;
}

void BGMgr::EnableDoor() {
  const int g = GradeMgr::Instance().CurGrade();
  const int doors = DoorCount();
  const int a = std::min(econ::SaturatingAdd(g, -1), doors);
  for (int i = 0; i < doors; ++i) GetDoor(i)->SetActive(true);
  for (int i = 0; i < a; ++i) GetDoor(i)->SetActive(false);
}

void BGMgr::RefreshDoor(const msg::GradeChange& /*data*/) {
  const int n = econ::SaturatingAdd(GradeMgr::Instance().CurGrade(), -1);
  if (n > DoorCount()) return;
  for (int i = 0; i < n; ++i)
    if (ll::GameObject* door = GetDoor(i))
      if (auto* proxy = door->GetComponent<DoorProxy>()) proxy->MoveCamera();
}

void BGMgr::RefreshFarm() {
  ll::GameObject* root = farmRoot.get();
  if (!root) return;  // a level without the farm figures: nothing to show
  CapacityMgr& cap = CapacityMgr::Instance();
  for (const auto& group : root->Children()) {
    for (const auto& figure : group->Children()) figure->SetActive(false);
    const std::optional<AnimalType> type = EnumTryParse<AnimalType>(TitleCase(group->GetName()), false);
    if (!type) {
      ll::LogError("Farm group is not an animal type: " + group->GetName());
      continue;
    }
    const int c = std::min(cap.GetCountByType(*type), group->ChildCount());
    for (int i = 0; i < c; ++i) group->GetChild(i)->SetActive(true);
  }
}

glm::vec3 BGMgr::GetSellShopPos() const {
  if (ll::GameObject* s = sellShop.get()) return s->GetTransform().Position();
  return glm::vec3(0.f);
}

void BGMgr::BuildWalkableGround() {
  ll::NavBuildSettings settings;
  settings.cellSize = 0.5f;
  settings.cellHeight = 0.2f;
  settings.agentRadius = 0.5f;
  settings.tileSize = 64;
  ll::NavWorld::Main().BuildFromScene(settings);
}
