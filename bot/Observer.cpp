#include "bot/Observer.h"

#include <algorithm>

namespace ll::bot {

double Tallies::Income(double now) const {
  const double span = std::max(30.0, now - goldSince);
  return std::max(0.05, static_cast<double>(goldEarned) / span);
}

void Observer::Tally(Mode m, float dt) {
  if (m == Mode::Approach || m == Mode::Hunt) m_tallies.approach += dt;
  if (m == Mode::Stopping || m == Mode::WaitRopes) m_tallies.caught += dt;
  if (m == Mode::ToSell || m == Mode::Selling || m == Mode::AfterSale) m_tallies.trip += dt;
}

Observer::Changes Observer::Update(BotContext& c) {
  const SeenHud& h = c.view.hud;
  const float step = glm::length(c.Here() - m_lastPos);
  c.speed = step / std::max(c.tick, 1e-3f);
  c.topSpeed = std::max(c.topSpeed, c.speed);
  m_lastPos = c.Here();

  Changes out;
  SeeCatch(c);
  SeeEarnings(c);
  // A sale: the cage counter falls to nothing (only the sell site empties it), wherever the bot
  // thought it was going.
  if (m_lastCargo > 0 && h.cargo == 0) {
    c.stats.sales += 1;
    c.lastProgress = c.stats.time;
    out.sold = true;
  }
  if (h.fur > m_lastFur && c.mode != Mode::Window) c.stats.furEarned += h.fur - m_lastFur;
  m_lastCargo = h.cargo;
  m_lastGold = h.gold;
  m_lastFur = h.fur;
  Forget(c.stats.time);
  m_tallies.cargoUnits = h.cargoMax;
  for (SeenAnimal& a : c.view.animals)
    if (a.shownGold > 0) m_gold[a.species] = static_cast<float>(a.shownGold);

  for (const SeenDoor& d : c.view.doors) out.doorSinking = out.doorSinking || d.sinking;
  if (out.doorSinking && !m_doorSeenSinking) c.stats.doorTimes.push_back(c.stats.time);
  m_doorSeenSinking = out.doorSinking;
  return out;
}

void Observer::SeeCatch(BotContext& c) {
  const SeenHud& h = c.view.hud;
  if (h.cargo > m_lastCargo && c.mode != Mode::Selling) {
    c.stats.catches += 1;
    if (c.stats.firstCatch < 0.0) c.stats.firstCatch = c.stats.time;
    c.lastProgress = c.stats.time;
    // The cage units the caught animal took: learnt when one roped animal is gone.
    std::string caught;
    int gone = 0;
    for (const auto& [ref, species] : m_prevRoped) {
      if (!ref.get()) {
        ++gone;
        caught = species;
      }
    }
    if (gone == 1 && m_lastCargo + 1 <= h.cargo && h.cargo < h.cargoMax) m_units[caught] = h.cargo - m_lastCargo;
  }
  m_prevRoped.clear();
  for (const SeenAnimal& a : c.view.animals)
    if (a.roped) m_prevRoped.emplace_back(a.go, a.species);
}

void Observer::SeeEarnings(BotContext& c) {
  const SeenHud& h = c.view.hud;
  if (h.gold != m_lastGold) m_lastGoldChange = c.stats.time;
  if (h.gold > m_lastGold && c.mode != Mode::Window) {
    c.stats.goldEarned += h.gold - m_lastGold;
    m_tallies.goldEarned += h.gold - m_lastGold;
  }
}

void Observer::Forget(double now) {
  // The tallies behind the upgrade choice forget slowly: the last ten minutes count most.
  if (now - m_tallies.goldSince > 600.0) {
    const double keep = 0.5;
    m_tallies.goldSince = now - (now - m_tallies.goldSince) * keep;
    m_tallies.goldEarned = static_cast<int>(m_tallies.goldEarned * keep);
    m_tallies.approach *= keep;
    m_tallies.caught *= keep;
    m_tallies.trip *= keep;
  }
}

float Observer::Value(const std::string& species) const {
  // Worth per unit of cage: the cage, not the single catch, is what a trip fills.
  auto units = [&](const std::string& s) {
    auto it = m_units.find(s);
    return it != m_units.end() ? static_cast<float>(std::max(1, it->second)) : 1.f;
  };
  if (auto it = m_gold.find(species); it != m_gold.end()) return it->second / units(species);
  // Not caught yet: worth finding out, more so the more the known ones are worth.
  float best = 4.f;
  for (const auto& [s, g] : m_gold) best = std::max(best, g / units(s));
  return best * 1.6f;
}

}  // namespace ll::bot
