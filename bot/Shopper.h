// Shopper: what the bot does in a window, and so what it buys. It reads the rows of an upgrade
// list as a player reads them (name, level, "now" and "next" numbers, price), weighs each by the
// share of the bot's time it would save (the observer's tallies) against the bot's income, and
// clicks the buy that pays back soonest within its horizon (about an hour of play); it collects
// the farm and the gift, exchanges fur, spends Diamonds on the shop's gold bonus, and closes every
// window it has no use for. Main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bot/BotContext.h"
#include "bot/Observer.h"

namespace ll::bot {

class Shopper {
 public:
  // Seconds of play a purchase may take to pay back.
  void SetHorizon(double seconds) { m_horizon = seconds; }
  // A popup just opened: its clicks count from nothing.
  void WindowOpened() {
    m_windowClicks = 0;
    m_goldBeforeClick = -1;
  }
  // One step in the fully open popup `c.view.popup`: a click, or nothing while a click is under
  // way.
  void HandleWindow(BotContext& c, const Tallies& t);
  // Clicks the first active object named `n` of each of "btnClose", "close", "btnBack".
  static void Close(BotContext& c, GameObject& w);

  // Ropes it has seen the upgrade list offer (more ropes make a crowd worth more).
  int Ropes() const { return m_ropes; }
  // The black market has nothing left to buy.
  bool BlackMarketDone() const { return m_blackMarketDone; }

 private:
  struct Upgrade {
    std::string name;
    int level{0};
    float from{0.f}, to{0.f};
    int price{0};
    std::string buyPath;
  };

  void HandleUpgradeWindow(BotContext& c, const Tallies& t, GameObject& w);
  void HandleFarmWindow(BotContext& c, GameObject& w);
  void HandleBlackmarketWindow(BotContext& c, const Tallies& t, GameObject& w);
  void HandleExchangerWindow(BotContext& c, GameObject& w);
  void HandleGiftWindow(BotContext& c, GameObject& w);
  void HandleShopWindow(BotContext& c, GameObject& w);
  // Rows of an upgrade list: "name", the level label, "txtDesc" (now and next), the price.
  static std::vector<Upgrade> ReadRows(GameObject* root, const char* levelPath, const char* pricePath);
  // The rows of the main upgrade list that have a price and a buy button.
  static std::vector<Upgrade> ReadUpgradeRows(GameObject& options);
  // The share of the time the upgrade `u` would save, by what its name says it raises.
  double UpgradeGain(const Upgrade& u, const Tallies& t);
  // Clicks the buy button when the price is within the balance and pays back within the horizon.
  bool BuyIfWorth(BotContext& c, const std::string& buyPath, int price, int balance, double gainPerSecond);
  // Clicks `go` as a purchase.
  bool ClickToBuy(BotContext& c, GameObject* go);
  static bool ClickByName(BotContext& c, GameObject& root, std::string_view name);

  double m_horizon{3600.0};
  int m_windowClicks{0};
  int m_goldBeforeClick{-1};
  bool m_blackMarketDone{false};
  int m_ropes{1};
};

}  // namespace ll::bot
