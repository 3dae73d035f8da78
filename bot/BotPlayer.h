// BotPlayer: a player made of code. Before every frame it looks at the screen (BotView: the
// scene and the UI tree, nothing else) and answers with the pointer for that frame: pressed or
// not, and where, in screen pixels. It presses and drags to drive (the drag from the press point
// is the driving direction, as for a finger), and it presses and releases on buttons to click.
// It hunts the reachable animals worth the most for the time they take, stops near them and
// waits for the ropes, drives to the sell site when the cage is full, buys the upgrade that pays
// back soonest, visits the farm, the black market and the exchanger, takes the gift, and moves
// on to each new area when its door opens. A watchdog notices when nothing moves forward (stuck
// on a fence, a target that never gets roped, a window that stays open) and recovers.
// Its own random numbers (seeded by --bot-seed) vary its choices; it never draws from the
// game's, so a recorded run replays exactly. Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "bot/BotContext.h"
#include "bot/BotView.h"
#include "bot/Observer.h"
#include "bot/RoutePlanner.h"
#include "bot/Shopper.h"
#include "bot/Watchdog.h"

namespace ll::bot {

// The bot's parts: seeing (BotView looks, Observer learns from the looks), planning a route
// (RoutePlanner), choosing what to buy (Shopper), the watchdog (Watchdog), the pointer (Finger).
// BotPlayer holds the modes (hunt, sell, visit a site, a window, a door) and drives them.
class BotPlayer {
 public:
  explicit BotPlayer(uint64_t seed);

  // The pointer for the coming frame; `dt` is the frame's time step.
  void Think(float dt, bool& pressed, glm::vec2& position);
  const BotStats& Stats() const { return m_ctx.stats; }
  // What the bot is doing, for logs ("hunt", "sell", ...).
  const char* ModeName() const { return bot::ModeName(m_ctx.mode); }

 private:
  // Decisions, once per tick.
  void Decide();
  // A door opening or a popup takes the screen: true when it did (nothing else to decide).
  bool HandleDoorOrPopup(bool doorSinking);
  // The gift button, when the gift is on offer: true when it clicked.
  bool TakeGift();
  void RunMode();
  void Hunt();
  // In the stopping and rope-waiting modes: true when the hunt waits this tick.
  bool WaitForRopes(bool ropes);
  // No reachable target: sell what there is, or wait, then move.
  void NoTarget();
  bool ChooseTarget();
  void Approach();
  void ToSell();
  void Selling();
  void AfterSale();
  // Opens the upgrade window, once after a sale when it is worth a look: true when it clicked.
  bool LookAtUpgrades();
  bool LookAtShop();
  bool ClickHudButton(const char* path);
  bool WantsSiteVisit();
  void ToSite();
  void Recover();
  void StartRecover();
  void CheckWatchdog();
  void SetMode(Mode m);
  void Drive(glm::vec2 worldDir) { m_ctx.finger.Drive(worldDir); }
  // A drive's press that the interface took (something was passing under the finger as it came
  // down: the stick did not jump under it) is lifted, to come down again at the next look.
  bool PressWentToTheInterface();
  void Lift() { m_ctx.finger.Lift(); }
  void Click(glm::vec2 pixels) { m_ctx.finger.Click(pixels, m_ctx.stats.time); }
  glm::vec2 Here() const { return m_ctx.Here(); }
  void Trace() const;

  BotContext m_ctx;
  Observer m_observer;
  RoutePlanner m_planner;
  Shopper m_shopper;
  Watchdog m_watchdog;

  double m_nextTick{0.0};
  double m_fingerDownSince{-1.0};  // when the drive's finger came down (-1: it is up)
  float m_choiceNoise{0.15f};
  float m_stopExtra{0.f};
  double m_nextTrace{0.0};
  double m_nextChoiceTrace{0.0};

  // Hunting.
  Ref<GameObject> m_target;
  glm::vec2 m_targetPos{0.f};
  int m_attempts{0};
  std::map<uint64_t, double> m_skipUntil;  // targets given up on, by object, until a time
  double m_lastRopeSeen{-1.0};
  double m_noTargetSince{-1.0};

  // Selling and the visits after it.
  int m_cargoAtSell{0};
  Mode m_afterWindow{Mode::Hunt};
  bool m_moneyLanded{false};
  bool m_upgradeLooked{false};
  bool m_shopLooked{false};
  double m_lastShopLook{-1000.0};
  double m_lastUpgradeLook{-1000.0};
  double m_giftRetryAt{0.0};
  std::string m_siteGoal;
  std::map<std::string, double> m_siteVisited;
  std::map<std::string, bool> m_siteBroken;
  double m_siteClickedAt{-1.0};
};

}  // namespace ll::bot
