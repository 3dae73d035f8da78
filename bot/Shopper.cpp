#include "bot/Shopper.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace ll::bot {
namespace {
// Upgrade rows by what their name label says.
enum class Kind { Power, Capacity, Speed, Range, Rope, Other };
constexpr int kRangeSpansAnArea = 32;
Kind KindOf(const std::string& name) {
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("Power")) return Kind::Power;
  if (has("Capacity")) return Kind::Capacity;
  if (has("Speed")) return Kind::Speed;
  if (has("Range")) return Kind::Range;
  if (has("Rope")) return Kind::Rope;
  return Kind::Other;
}

// The shares of the time that go to driving to animals, catching and the trips to sell.
struct Shares {
  double approach, caught, trip, drive;  // drive: to animals and to sell
};
Shares SharesOf(const Tallies& t) {
  const double total = std::max(30.0, t.approach + t.caught + t.trip);
  return {t.approach / total, t.caught / total, t.trip / total, (t.approach + t.trip) / total};
}
}  // namespace

void Shopper::HandleWindow(BotContext& c, const Tallies& t) {
  GameObject* w = FindWindow(c.view.popup);
  if (!w) return;  // the popup closed meanwhile
  if (c.finger.Busy(c.stats.time)) return;
  const std::string& name = c.view.popup;
  if (name == "UpgradeWindow") {
    HandleUpgradeWindow(c, t, *w);
  } else if (name == "FarmWindow") {
    HandleFarmWindow(c, *w);
  } else if (name == "BlackmarketWindow") {
    HandleBlackmarketWindow(c, t, *w);
  } else if (name == "ExchangerWindow") {
    HandleExchangerWindow(c, *w);
  } else if (name == "GiftWindow") {
    HandleGiftWindow(c, *w);
  } else if (name == "ShopWindow") {
    HandleShopWindow(c, *w);
  } else {
    Close(c, *w);  // a window the bot has no use for
  }
}

bool Shopper::ClickByName(BotContext& c, GameObject& root, std::string_view name) {
  GameObject* found = nullptr;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty() && !found) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->GetName() == name && g->ActiveInHierarchy()) found = g;
    for (const auto& ch : g->Children()) stack.push_back(ch.get());
  }
  glm::vec2 p;
  if (!found || !ClickPoint(found, p)) return false;
  c.finger.Click(p, c.stats.time);
  return true;
}

void Shopper::Close(BotContext& c, GameObject& w) {
  for (const char* n : {"btnClose", "close", "btnBack"})
    if (ClickByName(c, w, n)) return;
}

bool Shopper::ClickToBuy(BotContext& c, GameObject* go) {
  glm::vec2 p;
  if (!ClickPoint(go, p)) return false;
  ++m_windowClicks;
  c.stats.purchases += 1;
  c.lastProgress = c.stats.time;
  c.finger.Click(p, c.stats.time);
  return true;
}

bool Shopper::BuyIfWorth(BotContext& c, const std::string& buyPath, int price, int balance, double gainPerSecond) {
  // Worth it when it pays back within the bot's horizon (about an hour of play).
  if (buyPath.empty() || price <= 0 || price > balance) return false;
  if (gainPerSecond * m_horizon < static_cast<double>(price)) return false;
  return ClickToBuy(c, Scene::Main().Find(buyPath));
}

std::vector<Shopper::Upgrade> Shopper::ReadRows(GameObject* root, const char* levelPath, const char* pricePath) {
  std::vector<Upgrade> rows;
  if (!root) return rows;  // no such window: no rows
  for (const auto& row : root->Children()) {
    if (!row->ActiveInHierarchy()) continue;
    Upgrade u;
    u.name = TextAt(row.get(), "name");
    u.level = FirstInt(TextAt(row.get(), levelPath)).value_or(0);
    std::vector<float> n = Numbers(TextAt(row.get(), "txtDesc"));
    if (n.size() >= 2) {
      u.from = n[0];
      u.to = n[1];
    }
    u.price = FirstInt(TextAt(row.get(), pricePath)).value_or(0);
    if (GameObject* b = row->Find("btnBuy"); b && b->ActiveInHierarchy()) u.buyPath = b->Path();
    if (!u.buyPath.empty()) rows.push_back(u);
  }
  return rows;
}

void Shopper::HandleFarmWindow(BotContext& c, GameObject& w) {
  // Collect what has grown, then buy the farm upgrade that pays back within the hour.
  if (FirstInt(TextAt(&w, "GetArea/Rate/txtCount")).value_or(0) > 0 && m_windowClicks < 1) {
    if (ClickByName(c, w, "btnCollect")) {
      m_windowClicks = 1;
      return;
    }
  }
  m_windowClicks = std::max(m_windowClicks, 1);
  if (m_windowClicks < 12) {
    const std::vector<Upgrade> rows = ReadRows(w.Find("Root/UPGRADES"), "txtLevel", "btnBuy/txtPrice");
    // Production now: amount per interval, from the two rows' "now" numbers.
    float interval = 120.f, amount = 10.f;
    for (const Upgrade& u : rows) {
      if (u.name.find("Faster") != std::string::npos || u.from > 20.f) interval = std::max(1.f, u.from);
      if (u.name.find("Bigger") != std::string::npos) amount = u.from;
    }
    const Upgrade* best = nullptr;
    double bestGain = 0.0;
    for (const Upgrade& u : rows) {
      if (u.to <= 0.f || u.price <= 0) continue;
      double gain = 0.0;
      if (u.name.find("Bigger") != std::string::npos) {
        gain = (u.to - u.from) / interval;
      } else {
        gain = amount / std::max(1.f, u.to) - amount / interval;
      }
      if (!best || gain / u.price > bestGain / best->price) {
        best = &u;
        bestGain = gain;
      }
    }
    if (best && c.view.hud.grade >= 2 && BuyIfWorth(c, best->buyPath, best->price, c.view.hud.gold, bestGain)) return;
  }
  Close(c, w);
}

void Shopper::HandleBlackmarketWindow(BotContext& c, const Tallies& t, GameObject& w) {
  // Fur buys what the gold upgrades buy, at the exchanger's rate of 100 Gold a Fur.
  const std::vector<Upgrade> rows = ReadRows(w.Find("Root/UPGRADES"), "txtLevel", "btnBuy/txtPrice");
  const Shares f = SharesOf(t);
  const Upgrade* best = nullptr;
  double bestGain = 0.0;
  int buyable = 0;
  for (const Upgrade& u : rows) {
    if (u.price <= 0) continue;
    ++buyable;
    double gain = 0.0;
    const double units = std::max(1, t.cargoUnits);
    if (u.name == "Engine") gain = f.drive * 0.5 * 0.03;  // +0.5 speed, from the next start
    if (u.name == "Storage") gain = f.trip * (2.0 / units) / (1.0 + 2.0 / units);
    if (u.name == "Strong") gain = f.caught * 0.5 * 0.1;
    gain *= t.Income(c.stats.time);
    if (!best || gain / u.price > bestGain / best->price) {
      best = &u;
      bestGain = gain;
    }
  }
  m_blackMarketDone = buyable == 0;
  if (best && m_windowClicks < 12 && BuyIfWorth(c, best->buyPath, best->price * 100, c.view.hud.fur * 100, bestGain))
    return;
  Close(c, w);
}

void Shopper::HandleExchangerWindow(BotContext& c, GameObject& w) {
  if (c.view.hud.fur > 0 && m_windowClicks < 1) {
    if (ClickByName(c, w, "btnExchange")) {
      m_windowClicks = 1;
      return;
    }
  }
  Close(c, w);
}

void Shopper::HandleGiftWindow(BotContext& c, GameObject& w) {
  // Take the gift: the video plays, the gold comes and the window closes by itself.
  if (m_windowClicks < 2 && c.stats.time - c.modeSince > 0.3 + 3.0 * m_windowClicks) {
    if (ClickByName(c, w, "btnCollect")) {
      ++m_windowClicks;
      return;
    }
  }
  if (c.stats.time - c.modeSince > 12.0) Close(c, w);
}

void Shopper::HandleShopWindow(BotContext& c, GameObject& w) {
  // The bonus skills: the gold bonus for Diamonds whenever they reach, the experience and catch
  // power bonuses when Gold is three times the price. The currency packs are left alone.
  GameObject* page = w.Find("background/Scroll/page0");
  if (page && m_windowClicks < 12) {
    for (const auto& item : page->Children()) {
      const std::string caption = TextAt(item.get(), "caption");
      if (caption.empty() || !item->GetComponent<Button>()) continue;
      if (TextAt(item.get(), "imgLevel/txtLevel").find("Max") != std::string::npos) continue;
      const int price = FirstInt(TextAt(item.get(), "txtPay")).value_or(0);
      bool buy = false;
      if (caption.find("Gold") != std::string::npos) {
        buy = price > 0 && c.view.hud.diamond >= price;
      } else {
        buy = price > 0 && c.view.hud.gold >= 3 * price;
      }
      if (buy && ClickToBuy(c, item.get())) return;
    }
  }
  Close(c, w);
}

std::vector<Shopper::Upgrade> Shopper::ReadUpgradeRows(GameObject& options) {
  std::vector<Upgrade> rows;
  for (const auto& row : options.Children()) {
    Upgrade u;
    u.name = TextAt(row.get(), "name");
    u.level = FirstInt(TextAt(row.get(), "Level")).value_or(0);
    std::vector<float> n = Numbers(TextAt(row.get(), "txtDesc"));
    if (n.size() >= 2) {
      u.from = n[0];
      u.to = n[1];
    }
    u.price = FirstInt(TextAt(row.get(), "btnBuy/txtBuy")).value_or(0);
    if (GameObject* b = row->Find("btnBuy")) u.buyPath = b->Path();
    if (u.price > 0 && !u.buyPath.empty()) rows.push_back(u);
  }
  return rows;
}

double Shopper::UpgradeGain(const Upgrade& u, const Tallies& t) {
  // Where the time goes, measured: the share each upgrade would shorten.
  const Shares f = SharesOf(t);
  const double rel = u.from > 0.f ? (u.to - u.from) / u.from : 0.0;
  switch (KindOf(u.name)) {
    case Kind::Power:
      return f.caught * rel * 0.5;
    case Kind::Capacity: {
      const double units = std::max(1, t.cargoUnits);
      return f.trip * (2.0 / units) / (1.0 + 2.0 / units) + f.approach * 0.1 * (2.0 / units);
    }
    case Kind::Speed:
      return (f.approach + f.trip) * rel * 0.5;  // the new top speed comes with the next start
    case Kind::Range:
      // Once the zone spans a whole area from its middle (level 32: five units times 0.1 x 32 +
      // 0.9 is 20, half the area's diagonal) it only reaches into the areas beside it, whose
      // cheaper animals then take the ropes: a player stops growing it there.
      return u.level >= kRangeSpansAnArea ? 0.0 : f.approach * rel;
    case Kind::Rope:
      if (u.to > 0.f) m_ropes = static_cast<int>(u.from);
      return u.to > 0.f ? f.caught * (1.0 - u.from / u.to) * 0.45 : 0.0;
    case Kind::Other:
      return 0.0;
  }
  return 0.0;
}

void Shopper::HandleUpgradeWindow(BotContext& c, const Tallies& t, GameObject& w) {
  GameObject* options = w.Find("Root/UPGRADES/OptionRoot/options");
  const int gold = c.view.hud.gold;
  if (!options || m_windowClicks >= 40 || (m_goldBeforeClick >= 0 && gold == m_goldBeforeClick)) {
    Close(c, w);
    return;
  }
  const std::vector<Upgrade> rows = ReadUpgradeRows(*options);
  const double income = t.Income(c.stats.time);
  double bestAll = 0.0;
  const Upgrade* pick = nullptr;
  double pickValue = 0.0;
  for (const Upgrade& u : rows) {
    const double v =
        UpgradeGain(u, t) * income / static_cast<double>(u.price) * (1.0 + static_cast<double>(c.Noise(0.1f)));
    if (c.trace) {
      std::fprintf(stderr, "bot upgrade %s L%d %.1f->%.1f price %d gain %.4f value %.6f (gold %d income %.3f/s)\n",
                   u.name.c_str(), u.level, static_cast<double>(u.from), static_cast<double>(u.to), u.price,
                   UpgradeGain(u, t), v, gold, income);
    }
    bestAll = std::max(bestAll, v);
    if (u.price <= gold && v > pickValue) {
      pickValue = v;
      pick = &u;
    }
  }
  // Buy the best buy within reach, unless saving for a much better one is wiser; never a
  // purchase that would take over an hour of play to pay back.
  const bool worth = pick && pickValue >= 0.45 * bestAll && pickValue * m_horizon >= 1.0;
  if (!worth || !ClickToBuy(c, Scene::Main().Find(pick->buyPath))) {
    Close(c, w);
    return;
  }
  m_goldBeforeClick = gold;
}

}  // namespace ll::bot
