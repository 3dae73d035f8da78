/*
 * Instantiates the level, resolves its parts by name into refs and then drives them: site panels,
 * door visibility and farm figures. The kSites table carries the differences between sites through
 * member pointers, so finding a panel, showing it and adding or removing its button's listener are
 * loops over the same rows. A trigger's tag leads to a row, the row to its panel, and the panel's
 * button to OpenSiteWindow, which takes steering away from the player. A part absent from the
 * level leaves its ref empty.
 */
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
  // tolower and toupper are undefined for negative values other than EOF, so each char goes
  // through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}
}  // namespace

// The town's sites with a floating panel, one row each, in the order their panels are hidden
// at start: the tag of the site's trigger (the panel shows while the vehicle stands in it), the
// panel's path in the level and where it is kept, and the panel's button with its click
// handler (none for a panel without a button).
const BGMgr::SiteRow BGMgr::kSites[] = {
    {ShopButtonType::Exchange, "Exchange", "ExchangeShop/Exchange", &BGMgr::exchangeGO, "btnExchange",
     &BGMgr::btnExchange, [](BGMgr* m) { return ll::UiAction::Bind<&BGMgr::OnBtnExchangeClick>(m); }},
    {ShopButtonType::BlackMarket, "BlackMarket", "BlackMarket/Blackmarket", &BGMgr::blackMarketGO, "btnBlackmarket",
     &BGMgr::btnBlackMarket, [](BGMgr* m) { return ll::UiAction::Bind<&BGMgr::OnBlackMarketClick>(m); }},
    {ShopButtonType::Farm, "Farm", "farm/Farm", &BGMgr::farmGO, "btnFarm", &BGMgr::btnFarm,
     [](BGMgr* m) { return ll::UiAction::Bind<&BGMgr::OnFarmClick>(m); }},
    {ShopButtonType::ExtraUpgrade, "ExtraShop", "house/StayTurned", &BGMgr::extraShopGO, {}, nullptr, nullptr},
};

void BGMgr::Init() {
  auto tpl = LocalAssetMgr::Instance().Load_Template("Level");
  if (!tpl) return;  // the loader logged the missing template
  SetupWorldLayers();
  const glm::vec3 origin(0.f);
  ll::GameObject* level = ll::Instantiate(*tpl, nullptr, origin);
  if (!level) return;  // Instantiate logged why
  bgGO = level;
  // Must come before the steps on panels, doors, farm and listeners: they work through the refs
  // filled here and would silently pass over empty ones.
  FindSites(*level);
  for (const SiteRow& site : kSites) EnableShopUI(site.type, false);
  EnableDoor();
  RefreshFarm();
  BuildWalkableGround();
  InitMsg();
}

void BGMgr::FindSites(ll::GameObject& level) {
  sellShop = level.Find("SellShop");
  for (const SiteRow& site : kSites) {
    // The row's member pointer picks the BGMgr field to fill. The panel is stored first because
    // the button is searched for beneath it.
    this->*site.panel = level.Find(site.panelPath);
    if (site.button) this->*site.button = Util::GetChildControl<ll::Button>((this->*site.panel).get(), site.buttonName);
  }
  doorRoot = level.Find("door");
  farmRoot = level.Find("Farm");
}

void BGMgr::InitMsg() {
  Send::RegisterMsg<SendType::GradeChange, &BGMgr::RefreshDoor>(this);
  for (const SiteRow& site : kSites) {
    if (ll::Button* b = site.button ? (this->*site.button).get() : nullptr) b->onClick.AddListener(site.onClick(this));
  }
}

void BGMgr::ClearMsg() {
  Send::UnregisterMsg<SendType::GradeChange, &BGMgr::RefreshDoor>(this);
  for (const SiteRow& site : kSites) {
    // site.onClick(this) builds a fresh binding of the same method and object, so removal relies
    // on it matching the one InitMsg added.
    if (ll::Button* b = site.button ? (this->*site.button).get() : nullptr)
      b->onClick.RemoveListener(site.onClick(this));
  }
}

void BGMgr::EnableShopUI(ShopButtonType type, bool enable) {
  for (const SiteRow& site : kSites) {
    if (site.type != type) continue;
    if (ll::GameObject* panel = (this->*site.panel).get()) panel->SetActive(enable);
    return;
  }
}

void BGMgr::EnableSiteOf(const ll::GameObject& trigger, bool enable) {
  for (const SiteRow& site : kSites) {
    if (!trigger.CompareTag(site.tag)) continue;
    EnableShopUI(site.type, enable);
    return;
  }
}

void BGMgr::OpenSiteWindow(std::string_view name) {
  const std::string windowName(name);
  // Steering stops before the window opens; if opening fails, this method gives it back itself and
  // leaves the HUD's flag alone.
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
  // Grade g has passed g - 1 doors: with five doors, grade 3 hides doors 0 and 1, grade 1 hides
  // none, and grade 9 is cut to all five.
  const int a = std::min(econ::SaturatingAdd(g, -1), doors);
  for (int i = 0; i < doors; ++i) GetDoor(i)->SetActive(true);
  for (int i = 0; i < a; ++i) GetDoor(i)->SetActive(false);
}

void BGMgr::RefreshDoor(const msg::GradeChange& /*data*/) {
  const int n = econ::SaturatingAdd(GradeMgr::Instance().CurGrade(), -1);
  // A grade beyond the last door has none to open: with five doors, grade 6 gives n = 5 and goes
  // on, grade 7 gives 6 and stops.
  if (n > DoorCount()) return;
  // The call goes to doors 0 to n - 1, those passed at earlier grades included, not only to the
  // newest.
  for (int i = 0; i < n; ++i)
    if (ll::GameObject* door = GetDoor(i))
      if (auto* proxy = door->GetComponent<DoorProxy>()) proxy->MoveCamera();
}

void BGMgr::RefreshFarm() {
  ll::GameObject* root = farmRoot.get();
  if (!root) return;  // a level without the farm figures: nothing to show
  CapacityMgr& cap = CapacityMgr::Instance();
  for (const auto& group : root->Children()) {
    // Hiding the figures first lets the method run again after counts change, and leaves a group
    // with an unknown name empty.
    for (const auto& figure : group->Children()) figure->SetActive(false);
    const std::optional<AnimalType> type = EnumTryParse<AnimalType>(TitleCase(group->GetName()), false);
    if (!type) {
      ll::LogError("Farm group is not an animal type: " + group->GetName());
      continue;
    }
    // Capped by the figures the group has: seven animals sold with four figures shows four.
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
  // The same 0.5 that AnimalProxy assumes for an animal without an agent.
  settings.agentRadius = 0.5f;
  settings.tileSize = 64;
  ll::NavWorld::Main().BuildFromScene(settings);
}
