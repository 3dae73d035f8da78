// Observer: what the bot learns from each look at the screen, by comparing it with the last:
// its speed, catches (and the cage units each species takes), sales, the gold and fur that came
// in, the value each species' catch display shows, the doors that open. It keeps the rolling
// tallies of where the time goes and what it earns, which the shopper weighs upgrades by.
// Main thread only.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bot/BotContext.h"

namespace ll::bot {

// Rolling tallies for the upgrade choice: the last ten minutes count most.
struct Tallies {
  double approach{0.0}, caught{0.0}, trip{0.0};  // seconds driving to animals, catching, selling
  double goldSince{0.0};                         // start of the earnings window
  int goldEarned{0};                             // gold earned in the window
  int cargoUnits{10};                            // the cage's size as last seen

  // Gold a second, lately (at least 0.05).
  double Income(double now) const;
};

class Observer {
 public:
  struct Changes {
    bool sold{false};         // the cage was emptied at the sell site
    bool doorSinking{false};  // a door is opening: the camera flies to it and the input is off
  };

  // Takes in the look now in `c.view` (once a tick): updates c.speed, c.topSpeed, c.stats and
  // c.lastProgress, and what it learns.
  Changes Update(BotContext& c);
  // Counts `dt` of game time spent in mode `m` in the tallies.
  void Tally(Mode m, float dt);

  // Worth of a catch of `species` per unit of cage (a guess above the known ones when never
  // caught).
  float Value(const std::string& species) const;
  const Tallies& GetTallies() const { return m_tallies; }
  double LastGoldChange() const { return m_lastGoldChange; }

 private:
  void SeeCatch(BotContext& c);
  void SeeEarnings(BotContext& c);
  void Forget(double now);

  Tallies m_tallies;
  std::map<std::string, float> m_gold;  // the value each species' catch display showed
  std::map<std::string, int> m_units;   // the cage units each species took
  std::vector<std::pair<Ref<GameObject>, std::string>> m_prevRoped;
  glm::vec2 m_lastPos{0.f};
  int m_lastCargo{0};
  int m_lastGold{0};
  int m_lastFur{0};
  double m_lastGoldChange{0.0};
  bool m_doorSeenSinking{false};
};

}  // namespace ll::bot
