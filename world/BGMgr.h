// BGMgr: builds the world from the template "Level" and runs its fixed sites: the sell site,
// the exchange, the farm, the black market and the further shop (their floating panels and
// buttons), the farm's animal figures, and the level doors that open with the grade.
// Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

#include "frame/Send.h"
#include "frame/Singleton.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace ll {
class GameObject;
class Button;
}  // namespace ll

enum class ShopButtonType : int32_t { Exchange = 0, BlackMarket = 1, Farm = 2, ExtraUpgrade = 3 };

class BGMgr : public Singleton<BGMgr> {
 public:
  // Creates the world, finds its sites, hides the panels, sets the doors from the grade, draws
  // the farm, builds the walkable ground and starts listening.
  void Init();
  // GradeChange opens doors; the three site buttons open their windows.
  void InitMsg();
  void ClearMsg();
  // Shows or hides the floating panel of a shop site.
  void EnableShopUI(ShopButtonType type, bool enable);
  // Shows or hides the panel of the site whose trigger this is (by its tag); nothing for a
  // trigger of no such site.
  void EnableSiteOf(const ll::GameObject& trigger, bool enable);
  void OnBtnExchangeClick();
  void OnFarmClick();
  void OnBlackMarketClick();
  // Doors at start-up: those the grade has passed are hidden at once.
  void EnableDoor();
  // GradeChange: the door the new grade opens gets its camera flight and sinks.
  void RefreshDoor(const msg::GradeChange& data);
  // Each farm group shows as many figures as animals of its species were sold.
  void RefreshFarm();
  void InitFarm() { RefreshFarm(); }
  // World position of "SellShop" (the origin when there is none).
  glm::vec3 GetSellShopPos() const;
  // The n-th level door, or nullptr.
  ll::GameObject* GetDoor(int index) const;
  int DoorCount() const;

  ll::Ref<ll::GameObject> bgGO;
  ll::Ref<ll::GameObject> sellShop;
  ll::Ref<ll::GameObject> exchangeGO;
  ll::Ref<ll::GameObject> farmGO;
  ll::Ref<ll::GameObject> blackMarketGO;
  ll::Ref<ll::GameObject> extraShopGO;
  ll::Ref<ll::Button> btnExchange;
  ll::Ref<ll::Button> btnFarm;
  ll::Ref<ll::Button> btnBlackMarket;
  ll::Ref<ll::Button> btnExtraShop;
  ll::Ref<ll::GameObject> doorRoot;
  ll::Ref<ll::GameObject> farmRoot;

 private:
  // One site with a floating panel (the table is kSites in BGMgr.cpp).
  struct SiteRow {
    ShopButtonType type;
    std::string_view tag;        // the tag of its trigger
    std::string_view panelPath;  // the panel in the level
    ll::Ref<ll::GameObject> BGMgr::*panel;
    std::string_view buttonName;         // the button under the panel
    ll::Ref<ll::Button> BGMgr::*button;  // nullptr: a panel without a button
    ll::UiAction (*onClick)(BGMgr*);     // the button's listener
  };
  static const SiteRow kSites[];

  void FindSites(ll::GameObject& level);
  // The navigation mesh of the world's ground, built once the world exists.
  void BuildWalkableGround();
  void OpenSiteWindow(std::string_view name);
};
