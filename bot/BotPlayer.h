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
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bot/BotView.h"
#include "bot/NavGrid.h"

namespace ll::bot {

// Where the bot's game time goes.
enum class Activity { Driving = 0, Catching, Selling, Windows, Other };
constexpr int kActivityCount = 5;
const char* ActivityName(Activity a);

struct BotStats {
  double time{0.0};
  std::array<double, kActivityCount> seconds{};
  int catches{0};
  int sales{0};
  int purchases{0};
  int recoveries{0};
  double firstCatch{-1.0};
  std::vector<double> doorTimes;  // game time at which each door was seen opening, in order
  int goldEarned{0};              // gold seen arriving after sales
  int furEarned{0};               // fur seen arriving after sales
  double thinkWallSeconds{0.0};   // wall-clock time the bot itself took (looking and deciding)
};

class BotPlayer {
 public:
  explicit BotPlayer(uint64_t seed);

  // The pointer for the coming frame; `dt` is the frame's time step.
  void Think(float dt, bool& pressed, glm::vec2& position);
  const BotStats& Stats() const { return m_stats; }
  // What the bot is doing, for logs ("hunt", "sell", ...).
  const char* ModeName() const;

 private:
  enum class Mode {
    Start,
    Hunt,
    Approach,
    Stopping,
    WaitRopes,
    ToSell,
    Selling,
    AfterSale,
    ToSite,
    Window,
    Door,
    Recover
  };
  struct Upgrade {
    std::string name;
    int level{0};
    float from{0.f}, to{0.f};
    int price{0};
    std::string buyPath;
  };

  // Decisions, once per tick.
  void Decide();
  void Hunt();
  bool ChooseTarget();
  void Approach();
  void DriveToward(glm::vec2 goal, const NavGrid::Field& field);
  void ToSell();
  void AfterSale();
  void ToSite();
  void HandleWindow();
  void HandleUpgradeWindow(GameObject& w);
  void HandleFarmWindow(GameObject& w);
  void HandleBlackmarketWindow(GameObject& w);
  void HandleExchangerWindow(GameObject& w);
  void HandleGiftWindow(GameObject& w);
  void HandleShopWindow(GameObject& w);
  void Close(GameObject& w);
  // Rows of an upgrade list: "name", the level label, "txtDesc" (now and next), the price.
  std::vector<Upgrade> ReadRows(GameObject* root, const char* levelPath, const char* pricePath);
  // Clicks the buy button when the price is within the balance and pays back within the hour.
  bool BuyIfWorth(const std::string& buyPath, int price, int balance, double gainPerSecond);
  double Income() const;  // gold a second, lately
  bool ClickByName(GameObject& root, std::string_view name);
  void Watchdog();
  void StartRecover();
  void SetMode(Mode m);
  bool WantsSiteVisit();
  float Value(const std::string& species) const;
  float Noise(float spread);

  // The finger.
  void Drive(glm::vec2 worldDir);
  void Lift() { m_fingerDown = false; }
  void Click(glm::vec2 pixels);
  glm::vec2 Anchor();

  void RebuildGrid();
  glm::vec2 Here() const { return {m_view.vehicle.x, m_view.vehicle.z}; }
  Activity CurrentActivity() const;

  std::mt19937_64 m_rng;
  View m_view;
  NavGrid m_grid;
  NavGrid::Field m_sellField;
  NavGrid::Field m_targetField;
  glm::vec2 m_targetFieldGoal{0.f};
  std::string m_doorSignature;
  BotStats m_stats;

  Mode m_mode{Mode::Start};
  double m_modeSince{0.0};
  double m_nextTick{0.0};
  float m_tick{0.1f};
  double m_horizon{3600.0};  // seconds of play a purchase may take to pay back
  float m_choiceNoise{0.15f};
  float m_stopExtra{0.f};
  float m_shopMultiple{3.f};  // buys a shop skill when Gold is this many times its price
  bool m_trace{false};        // LL_BOT_TRACE: a line a second on stderr
  double m_nextTrace{0.0};
  double m_nextChoiceTrace{0.0};

  // Finger state and a click under way (press on one frame, release on the next).
  bool m_fingerDown{false};
  glm::vec2 m_anchor{0.f};
  bool m_anchorSet{false};
  glm::vec2 m_fingerPos{0.f};
  int m_clickPhase{0};  // 0 none, 1 lift, 2 press, 3 release
  glm::vec2 m_clickAt{0.f};
  double m_clickCooldownUntil{0.0};

  // Hunting.
  Ref<GameObject> m_target;
  glm::vec2 m_targetPos{0.f};
  int m_attempts{0};
  std::map<uint64_t, double> m_skipUntil;  // targets given up on, by object, until a time
  std::map<std::string, float> m_gold;     // the value each species' catch display showed
  std::map<std::string, int> m_units;      // the cage units each species took
  std::vector<std::pair<Ref<GameObject>, std::string>> m_prevRoped;
  double m_lastRopeSeen{-1.0};
  glm::vec2 m_lastPos{0.f};
  float m_speed{0.f};
  float m_topSpeed{0.f};

  // Progress, for the watchdog and the numbers.
  int m_lastCargo{0};
  int m_lastGold{0};
  int m_lastFur{0};
  double m_lastGoldChange{0.0};
  int m_lastGrade{1};
  int m_cargoAtSell{0};
  double m_lastProgress{0.0};
  glm::vec2 m_stuckRef{0.f};
  double m_stuckSince{0.0};
  int m_stuckCount{0};
  glm::vec2 m_recoverDir{0.f};
  glm::vec2 m_driveDir{0.f};  // the last direction the finger dragged
  struct Bump {
    glm::vec2 at;
    double until;
  };
  std::vector<Bump> m_bumps;  // obstacles learnt by getting stuck on them
  bool m_bumpAdded{false};
  double m_noTargetSince{-1.0};
  double m_recoverSeconds{1.0};
  bool m_doorSeenSinking{false};

  // Shopping.
  int m_windowClicks{0};
  Mode m_afterWindow{Mode::Hunt};
  bool m_moneyLanded{false};
  bool m_upgradeLooked{false};
  bool m_shopLooked{false};
  double m_lastShopLook{-1000.0};
  bool m_blackMarketDone{false};
  double m_giftRetryAt{0.0};
  int m_goldBeforeClick{-1};
  std::string m_siteGoal;
  std::map<std::string, double> m_siteVisited;
  std::map<std::string, bool> m_siteBroken;
  double m_siteClickedAt{-1.0};
  double m_lastUpgradeLook{-1000.0};
  int m_ropes{1};
  int m_cargoUnits{10};

  // Rolling time tallies for the upgrade choice.
  double m_tApproach{0.0}, m_tCatch{0.0}, m_tTrip{0.0};
  double m_goldWindowStart{0.0};
  int m_goldWindowEarned{0};
  double m_catchWaitWithCrowd{0.0};
};

}  // namespace ll::bot
