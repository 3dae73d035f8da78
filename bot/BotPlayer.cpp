#include "bot/BotPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDraw.h"

namespace ll::bot {
namespace {
constexpr float kClearance = 1.3f;  // half the vehicle's width and a little room
constexpr float kStuckSeconds = 1.6f;
constexpr float kNoProgressSeconds = 90.f;
constexpr float kWindowPatience = 20.f;

uint64_t KeyOf(const Ref<GameObject>& r) {
  const GameObject* g = r.get();
  return reinterpret_cast<uintptr_t>(g);
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Upgrade rows by what their name label says.
enum class Kind { Power, Capacity, Speed, Range, Rope, Other };
Kind KindOf(const std::string& name) {
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("Power")) return Kind::Power;
  if (has("Capacity")) return Kind::Capacity;
  if (has("Speed")) return Kind::Speed;
  if (has("Range")) return Kind::Range;
  if (has("Rope")) return Kind::Rope;
  return Kind::Other;
}
}  // namespace

const char* ActivityName(Activity a) {
  switch (a) {
    case Activity::Driving:
      return "driving";
    case Activity::Catching:
      return "catching";
    case Activity::Selling:
      return "selling";
    case Activity::Windows:
      return "windows";
    case Activity::Other:
      return "other";
  }
  return "other";
}

BotPlayer::BotPlayer(uint64_t seed) : m_rng(seed ^ 0x9E3779B97F4A7C15ull) {
  // A player of its own: how quickly it reacts, how far ahead it thinks when it spends, how much
  // its choice of animal wanders, where it lets go before an animal.
  m_tick = 0.1f + Noise(0.02f);
  m_horizon = 3600.0 + static_cast<double>(Noise(1200.f));
  m_choiceNoise = 0.15f + Noise(0.08f);
  m_stopExtra = 0.1f + Noise(0.5f);
  m_shopMultiple = 3.f + Noise(1.f);
  m_trace = std::getenv("LL_BOT_TRACE") != nullptr;
}

float BotPlayer::Noise(float spread) {
  std::uniform_real_distribution<float> d(-spread, spread);
  return d(m_rng);
}

const char* BotPlayer::ModeName() const {
  switch (m_mode) {
    case Mode::Start:
      return "start";
    case Mode::Hunt:
      return "hunt";
    case Mode::Approach:
      return "approach";
    case Mode::Stopping:
      return "stopping";
    case Mode::WaitRopes:
      return "ropes";
    case Mode::ToSell:
      return "to-sell";
    case Mode::Selling:
      return "selling";
    case Mode::AfterSale:
      return "after-sale";
    case Mode::ToSite:
      return "to-site";
    case Mode::Window:
      return "window";
    case Mode::Door:
      return "door";
    case Mode::Recover:
      return "recover";
  }
  return "?";
}

Activity BotPlayer::CurrentActivity() const {
  switch (m_mode) {
    case Mode::Approach:
    case Mode::ToSell:
    case Mode::ToSite:
    case Mode::Recover:
    case Mode::Hunt:
      return Activity::Driving;
    case Mode::Stopping:
    case Mode::WaitRopes:
      return Activity::Catching;
    case Mode::Selling:
    case Mode::AfterSale:
      return Activity::Selling;
    case Mode::Window:
      return Activity::Windows;
    case Mode::Start:
    case Mode::Door:
      return Activity::Other;
  }
  return Activity::Other;
}

void BotPlayer::SetMode(Mode m) {
  if (m == m_mode) return;
  m_mode = m;
  m_modeSince = m_stats.time;
  m_stuckSince = m_stats.time;
  m_stuckRef = Here();
}

// ---- the finger ----------------------------------------------------------------------------
glm::vec2 BotPlayer::Anchor() {
  // A press point in the lower middle of the screen that no UI element takes.
  const glm::vec2 screen = glm::vec2(Input::Main().ScreenSize());
  const glm::vec2 tries[] = {{0.5f, 0.34f}, {0.5f, 0.45f}, {0.3f, 0.4f}, {0.7f, 0.4f}, {0.5f, 0.55f}, {0.3f, 0.6f}};
  for (glm::vec2 t : tries) {
    glm::vec2 p = glm::floor(t * screen);
    if (!ui::Raycast(p)) return p;
  }
  return glm::floor(tries[0] * screen);
}

void BotPlayer::Drive(glm::vec2 worldDir) {
  const float len = glm::length(worldDir);
  if (!m_fingerDown) {
    m_anchor = Anchor();
    m_fingerDown = true;
    m_fingerPos = m_anchor;
    return;
  }
  if (len < 1e-4f) return;
  m_driveDir = worldDir;
  const float r = 0.12f * static_cast<float>(Input::Main().ScreenSize().x);
  // Screen right is world +X, screen up is world +Z.
  m_fingerPos = glm::floor(m_anchor + worldDir / len * r);
}

void BotPlayer::Click(glm::vec2 pixels) {
  if (m_clickPhase != 0 || m_stats.time < m_clickCooldownUntil) return;
  m_clickAt = glm::floor(pixels);
  m_clickPhase = 1;
}

// ---- the frame -----------------------------------------------------------------------------
void BotPlayer::Think(float dt, bool& pressed, glm::vec2& position) {
  m_stats.time += dt;
  m_stats.seconds[static_cast<size_t>(CurrentActivity())] += dt;
  if (m_mode == Mode::Approach || m_mode == Mode::Hunt) m_tApproach += dt;
  if (m_mode == Mode::Stopping || m_mode == Mode::WaitRopes) m_tCatch += dt;
  if (m_mode == Mode::ToSell || m_mode == Mode::Selling || m_mode == Mode::AfterSale) m_tTrip += dt;

  if (m_clickPhase != 0) {
    // A click takes three frames: lift the finger, press on the button, release on it.
    switch (m_clickPhase) {
      case 1:
        m_fingerDown = false;
        pressed = false;
        position = m_clickAt;
        m_clickPhase = 2;
        return;
      case 2:
        pressed = true;
        position = m_clickAt;
        m_clickPhase = 3;
        return;
      default:
        pressed = false;
        position = m_clickAt;
        m_clickPhase = 0;
        m_clickCooldownUntil = m_stats.time + 0.15;
        m_fingerPos = m_clickAt;
        m_nextTick = m_stats.time + 0.1;  // the click's effects show next frame
        return;
    }
  }

  if (m_stats.time >= m_nextTick) {
    const auto began = std::chrono::steady_clock::now();
    m_nextTick = m_stats.time + m_tick;
    m_view = Look();
    Decide();
    m_stats.thinkWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (m_trace && m_stats.time >= m_nextTrace) {
      m_nextTrace = m_stats.time + 1.0;
      std::fprintf(stderr,
                   "bot %.1f %s pos=%.1f,%.1f speed=%.1f finger=%d cargo=%d/%d gold=%d ropes=%d animals=%zu popup=%s\n",
                   m_stats.time, ModeName(), Here().x, Here().y, m_speed, m_fingerDown ? 1 : 0, m_view.hud.cargo,
                   m_view.hud.cargoMax, m_view.hud.gold, m_view.ropesOut, m_view.animals.size(), m_view.popup.c_str());
    }
  }
  pressed = m_fingerDown;
  position = m_fingerPos;
}

void BotPlayer::RebuildGrid() {
  std::string sig;
  for (const SeenDoor& d : m_view.doors) sig += d.closed ? 'c' : (d.sinking ? 's' : 'o');
  // Bumps are forgotten after a few minutes: a herd, a rope or a door in the way moves on.
  const size_t bumps = m_bumps.size();
  m_bumps.erase(std::remove_if(m_bumps.begin(), m_bumps.end(), [&](const Bump& b) { return b.until < m_stats.time; }),
                m_bumps.end());
  if (!m_grid.Empty() && sig == m_doorSignature && bumps == m_bumps.size() && !m_bumpAdded) return;
  m_bumpAdded = false;
  m_doorSignature = sig;
  if (GameObject* level = Scene::Main().FindRoot("Level")) m_grid.Build(*level, "Areas", kClearance);
  for (const Bump& b : m_bumps) m_grid.BlockDisc(b.at, 1.8f);
  if (m_trace) {
    if (std::FILE* f = std::fopen("/tmp/botgrid.txt", "w")) {
      for (int z = m_grid.Height() - 1; z >= 0; --z) {
        for (int x = 0; x < m_grid.Width(); ++x)
          std::fputc(m_grid.Blocked(m_grid.Origin() + glm::vec2(x + 0.5f, z + 0.5f)) ? '#' : '.', f);
        std::fputc('\n', f);
      }
      std::fclose(f);
    }
  }
  m_sellField = m_view.sellSeen ? m_grid.FieldFrom(Flat(m_view.sell)) : NavGrid::Field{};
  m_targetField = {};
}

void BotPlayer::Decide() {
  if (!m_view.vehicleSeen || !m_view.hud.shown) {
    Lift();
    return;
  }
  RebuildGrid();
  const SeenHud& h = m_view.hud;
  const float step = glm::length(Here() - m_lastPos);
  m_speed = step / std::max(m_tick, 1e-3f);
  m_topSpeed = std::max(m_topSpeed, m_speed);
  m_lastPos = Here();

  // What changed since the last look.
  if (h.cargo > m_lastCargo && m_mode != Mode::Selling) {
    m_stats.catches += 1;
    if (m_stats.firstCatch < 0.0) m_stats.firstCatch = m_stats.time;
    m_lastProgress = m_stats.time;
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
  for (const SeenAnimal& a : m_view.animals)
    if (a.roped) m_prevRoped.emplace_back(a.go, a.species);
  if (h.gold != m_lastGold) m_lastGoldChange = m_stats.time;
  if (h.gold > m_lastGold && m_mode != Mode::Window) {
    m_stats.goldEarned += h.gold - m_lastGold;
    m_goldWindowEarned += h.gold - m_lastGold;
  }
  // A sale: the cage counter falls to nothing (only the sell site empties it), wherever the bot
  // thought it was going.
  if (m_lastCargo > 0 && h.cargo == 0) {
    m_stats.sales += 1;
    m_lastProgress = m_stats.time;
    m_moneyLanded = false;
    m_upgradeLooked = false;
    m_shopLooked = false;
    if (m_mode != Mode::Selling && m_mode != Mode::Window && m_mode != Mode::Door) SetMode(Mode::AfterSale);
  }
  if (h.fur > m_lastFur && m_mode != Mode::Window) m_stats.furEarned += h.fur - m_lastFur;
  m_lastCargo = h.cargo;
  m_lastGold = h.gold;
  m_lastFur = h.fur;
  // The tallies behind the upgrade choice forget slowly: the last ten minutes count most.
  if (m_stats.time - m_goldWindowStart > 600.0) {
    const double keep = 0.5;
    m_goldWindowStart = m_stats.time - (m_stats.time - m_goldWindowStart) * keep;
    m_goldWindowEarned = static_cast<int>(m_goldWindowEarned * keep);
    m_tApproach *= keep;
    m_tCatch *= keep;
    m_tTrip *= keep;
  }
  m_lastGrade = h.grade;
  m_cargoUnits = h.cargoMax;
  for (SeenAnimal& a : m_view.animals)
    if (a.shownGold > 0) m_gold[a.species] = static_cast<float>(a.shownGold);

  // A door opening takes the screen: the camera flies to it and the input is off.
  bool sinking = false;
  for (const SeenDoor& d : m_view.doors) sinking = sinking || d.sinking;
  if (sinking && !m_doorSeenSinking) m_stats.doorTimes.push_back(m_stats.time);
  m_doorSeenSinking = sinking;
  if (sinking) {
    Lift();
    SetMode(Mode::Door);
    return;
  }
  if (m_mode == Mode::Door) SetMode(Mode::Hunt);

  if (!m_view.popup.empty() || m_view.popupMoving) {
    if (m_mode != Mode::Window) {
      m_windowClicks = 0;
      m_goldBeforeClick = -1;
      m_afterWindow = m_mode == Mode::AfterSale ? Mode::AfterSale : Mode::Hunt;
      m_siteClickedAt = -1.0;
    }
    SetMode(Mode::Window);
    Lift();
    if (!m_view.popup.empty()) HandleWindow();
    Watchdog();
    return;
  }
  if (m_mode == Mode::Window) SetMode(m_afterWindow);

  // The gift: a free 3000 Gold for watching a video, on offer for half a minute.
  if (h.giftOffered && m_mode != Mode::Selling && m_mode != Mode::Recover && m_stats.time >= m_giftRetryAt) {
    if (GameObject* hud = FindWindow("MainWindow")) {
      glm::vec2 p;
      if (ClickPoint(hud->Find("Root/Gift"), p)) {
        m_giftRetryAt = m_stats.time + 5.0;
        Lift();
        Click(p);
        return;
      }
    }
  }
  switch (m_mode) {
    case Mode::Start:
      SetMode(Mode::Hunt);
      [[fallthrough]];
    case Mode::Hunt:
    case Mode::Approach:
    case Mode::Stopping:
    case Mode::WaitRopes:
      if (h.cargoFull || (h.cargoMax > 0 && h.cargo >= h.cargoMax)) {
        SetMode(Mode::ToSell);
        ToSell();
      } else {
        Hunt();
      }
      break;
    case Mode::ToSell:
    case Mode::Selling:
      ToSell();
      break;
    case Mode::AfterSale:
      AfterSale();
      break;
    case Mode::ToSite:
      ToSite();
      break;
    case Mode::Recover:
      if (m_stats.time - m_modeSince > m_recoverSeconds) {
        Lift();
        SetMode(m_stuckCount >= 3 && h.cargo > 0 ? Mode::ToSell : Mode::Hunt);
        if (m_stuckCount >= 3) m_stuckCount = 0;
      } else {
        Drive(m_recoverDir);
      }
      break;
    case Mode::Window:
    case Mode::Door:
      break;
  }
  Watchdog();
}

// ---- hunting -------------------------------------------------------------------------------
float BotPlayer::Value(const std::string& species) const {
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

bool BotPlayer::ChooseTarget() {
  const NavGrid::Field here = m_grid.FieldFrom(Here());
  float bestScore = -1.f;
  const SeenAnimal* best = nullptr;
  const float speed = std::max(m_topSpeed, 4.f);
  for (const SeenAnimal& a : m_view.animals) {
    if (a.roped) continue;
    if (auto it = m_skipUntil.find(KeyOf(a.go)); it != m_skipUntil.end() && it->second > m_stats.time) continue;
    const float d = m_grid.DistanceTo(here, Flat(a.pos));
    if (d >= NavGrid::kUnreachable) continue;
    int crowd = 0;
    for (const SeenAnimal& b : m_view.animals)
      if (&b != &a && !b.roped && glm::length(Flat(b.pos - a.pos)) < 4.f) ++crowd;
    const float value = Value(a.species) * (1.f + 0.15f * static_cast<float>(std::min(crowd, m_ropes)));
    const float score = value / (d / speed + 4.f) * (1.f + Noise(m_choiceNoise));
    if (m_trace && m_stats.time >= m_nextChoiceTrace) {
      std::fprintf(stderr, "bot choice %s area %d d=%.0f value=%.2f score=%.3f\n", a.species.c_str(), a.area,
                   static_cast<double>(d), static_cast<double>(value), static_cast<double>(score));
    }
    if (score > bestScore) {
      bestScore = score;
      best = &a;
    }
  }
  if (m_trace && !best) {
    std::fprintf(stderr, "bot: no target; grid %dx%d here blocked=%d field ok=%d\n", m_grid.Width(), m_grid.Height(),
                 m_grid.Blocked(Here()) ? 1 : 0, here.ok ? 1 : 0);
  }
  if (m_trace && m_stats.time >= m_nextChoiceTrace) m_nextChoiceTrace = m_stats.time + 300.0;
  if (!best) return false;
  if (m_target.get() != best->go.get()) m_attempts = 0;
  m_target = best->go;
  m_targetPos = Flat(best->pos);
  m_targetField = {};  // worked out when the way there is not straight
  return true;
}

void BotPlayer::Hunt() {
  // Ropes out: stand still and let them work.
  const bool ropes = m_view.ropesOut > 0;
  if (ropes) m_lastRopeSeen = m_stats.time;
  switch (m_mode) {
    case Mode::Stopping:
      Lift();
      if (ropes) {
        SetMode(Mode::WaitRopes);
        m_lastProgress = std::max(m_lastProgress, m_stats.time - 30.0);
      } else if (m_stats.time - m_modeSince > 1.6 + static_cast<double>(m_speed > 0.3f)) {
        // Stopped and nothing was roped: the animal got away or was not in reach.
        if (++m_attempts >= 3) {
          m_skipUntil[KeyOf(m_target)] = m_stats.time + 15.0;
          m_attempts = 0;
        }
        SetMode(Mode::Hunt);
      }
      return;
    case Mode::WaitRopes:
      Lift();
      if (!ropes && m_stats.time - m_lastRopeSeen > 0.35) {
        m_attempts = 0;
        SetMode(Mode::Hunt);
      }
      return;
    default:
      break;
  }
  // On the way to a target, a rope on some animal passed by does not stop the drive.
  if (ropes && m_mode != Mode::Approach) {
    Lift();
    SetMode(Mode::WaitRopes);
    return;
  }
  if (m_mode == Mode::Hunt || !m_target.get()) {
    if (!ChooseTarget()) {
      // Nothing reachable to catch: sell what there is, or wait for the herds to grow back. If
      // that lasts, what it learnt by bumping may be shutting it in: forget it, then move.
      if (m_noTargetSince < 0.0) m_noTargetSince = m_stats.time;
      const double waited = m_stats.time - m_noTargetSince;
      if (waited > 3.0 && !m_bumps.empty()) {
        m_bumps.clear();
        m_bumpAdded = true;
      }
      if (m_view.hud.cargo > 0) {
        SetMode(Mode::ToSell);
      } else if (waited > 8.0) {
        m_noTargetSince = -1.0;
        StartRecover();
      } else {
        Lift();
      }
      return;
    }
    m_noTargetSince = -1.0;
    SetMode(Mode::Approach);
  }
  Approach();
}

void BotPlayer::Approach() {
  GameObject* t = m_target.get();
  if (!t || !t->ActiveInHierarchy()) {
    SetMode(Mode::Hunt);
    return;
  }
  for (const SeenAnimal& a : m_view.animals) {
    if (a.go.get() == t && a.roped) {  // someone else's rope, or ours already
      SetMode(Mode::Hunt);
      return;
    }
  }
  m_targetPos = Flat(t->GetTransform().Position());
  if (m_targetField.ok && glm::length(m_targetPos - m_targetFieldGoal) > 3.f) m_targetField = {};
  const float straight = glm::length(m_targetPos - Here());
  // Coasting after the release carries the vehicle about half its speed in units.
  const float stopAt = 2.6f + m_stopExtra + 0.5f * m_speed + 0.5f * static_cast<float>(m_attempts);
  if (straight <= stopAt && m_grid.LineClear(Here(), m_targetPos)) {
    Lift();
    SetMode(Mode::Stopping);
    return;
  }
  if (!m_targetField.ok && !m_grid.Empty() && !m_grid.LineClear(Here(), m_targetPos)) {
    m_targetField = m_grid.FieldFrom(m_targetPos);
    m_targetFieldGoal = m_targetPos;
  }
  DriveToward(m_targetPos, m_targetField);
}

void BotPlayer::DriveToward(glm::vec2 goal, const NavGrid::Field& field) {
  glm::vec2 aim = goal;
  if (!m_grid.Empty() && field.ok && !m_grid.LineClear(Here(), goal)) aim = m_grid.SteerPoint(field, Here());
  glm::vec2 dir = aim - Here();
  if (glm::length(dir) < 1e-3f) dir = goal - Here();
  Drive(dir);
}

// ---- selling -------------------------------------------------------------------------------
void BotPlayer::ToSell() {
  const SeenHud& h = m_view.hud;
  if (m_mode == Mode::Selling) {
    // Driven in: the cage empties animal by animal and the money flies to the counters.
    Lift();
    if (h.cargo == 0 && m_stats.time - m_modeSince > 0.3) {
      SetMode(Mode::AfterSale);
    } else if (h.cargo >= m_cargoAtSell && m_stats.time - m_modeSince > 1.5) {
      // Nothing sold: the site pays when the vehicle drives in, so drive out and in again.
      glm::vec2 away = Here() - Flat(m_view.sell);
      if (glm::length(away) < 0.5f) away = -Flat(m_view.heading);
      m_recoverDir = away;
      m_recoverSeconds = 1.8;
      m_stuckCount = 0;
      m_cargoAtSell = 0;
      SetMode(Mode::Recover);
    }
    return;
  }
  if (h.cargo == 0) {
    SetMode(Mode::Hunt);
    return;
  }
  const glm::vec2 sell = Flat(m_view.sell);
  const float dist = glm::length(sell - Here());
  if (dist < 1.8f || (m_cargoAtSell > 0 && h.cargo < m_cargoAtSell)) {
    Lift();
    SetMode(Mode::Selling);
    return;
  }
  m_cargoAtSell = h.cargo;
  // Follow the arrow while the way is straight; round fences and through doors by the road.
  if (h.arrowShown && m_grid.LineClear(Here(), sell)) {
    const float a = glm::radians(h.arrowDegrees);
    Drive({-std::sin(a), std::cos(a)});
  } else {
    DriveToward(sell, m_sellField);
  }
}

void BotPlayer::AfterSale() {
  Lift();
  // The money is in the air: wait till the counter has stopped counting (a big cage unloads
  // for a while), a quarter of a minute at most.
  if (!m_moneyLanded) {
    const double since = m_stats.time - m_modeSince;
    if (since < 15.0 && (since < 2.0 || m_stats.time - m_lastGoldChange < 1.0)) return;
    m_moneyLanded = true;
  }
  m_cargoAtSell = 0;
  if (!m_upgradeLooked && (m_view.hud.upgradeHint || m_stats.time - m_lastUpgradeLook > 240.0)) {
    m_upgradeLooked = true;
    m_lastUpgradeLook = m_stats.time;
    if (GameObject* hud = FindWindow("MainWindow")) {
      glm::vec2 p;
      if (ClickPoint(hud->Find("Root/btnUpgrade"), p)) {
        Click(p);
        return;
      }
    }
  }
  if (!m_shopLooked && m_stats.time - m_lastShopLook > 300.0 && (m_view.hud.diamond >= 10 || m_view.hud.gold >= 900)) {
    m_shopLooked = true;
    m_lastShopLook = m_stats.time;
    if (GameObject* hud = FindWindow("MainWindow")) {
      glm::vec2 p;
      if (ClickPoint(hud->Find("Root/btnShop"), p)) {
        Click(p);
        return;
      }
    }
  }
  if (WantsSiteVisit()) {
    m_siteClickedAt = -1.0;
    SetMode(Mode::ToSite);
    return;
  }
  SetMode(Mode::Hunt);
}

// ---- sites with windows --------------------------------------------------------------------
bool BotPlayer::WantsSiteVisit() {
  m_siteGoal.clear();
  const SeenHud& h = m_view.hud;
  for (const SeenSite& s : m_view.sites) {
    if (s.buttonPath.empty() || m_siteBroken.count(s.name)) continue;
    const double last = m_siteVisited.count(s.name) ? m_siteVisited[s.name] : -1e9;
    bool want = false;
    if (s.name == "Farm") want = h.grade >= 2 && m_stats.time - last > 240.0;
    if (s.name == "BlackMarket") want = h.fur >= 3 && !m_blackMarketDone && m_stats.time - last > 90.0;
    if (s.name == "Exchange") want = h.fur >= 10 && (m_blackMarketDone || h.fur >= 90) && m_stats.time - last > 180.0;
    if (want) {
      m_siteGoal = s.name;
      return true;
    }
  }
  return false;
}

void BotPlayer::ToSite() {
  const SeenSite* site = nullptr;
  for (const SeenSite& s : m_view.sites)
    if (s.name == m_siteGoal) site = &s;
  if (!site || m_stats.time - m_modeSince > 40.0) {
    m_siteVisited[m_siteGoal] = m_stats.time;
    SetMode(Mode::Hunt);
    return;
  }
  if (m_siteClickedAt >= 0.0) {
    // Pressed the panel's button: its window should be opening.
    if (m_stats.time - m_siteClickedAt > 2.0) {
      m_siteBroken[m_siteGoal] = true;  // nothing opened: not worth another try
      m_siteClickedAt = -1.0;
      SetMode(Mode::Hunt);
    }
    return;
  }
  if (site->panelShown) {
    Lift();
    glm::vec2 p;
    if (m_speed < 0.3f && ClickPoint(Scene::Main().Find(site->buttonPath), p)) {
      m_siteVisited[m_siteGoal] = m_stats.time;
      m_siteClickedAt = m_stats.time;
      Click(p);
    }
    return;
  }
  const glm::vec2 goal = Flat(site->trigger);
  if (glm::length(goal - Here()) < 1.2f) {
    Lift();
    return;
  }
  if (!m_targetField.ok || glm::length(goal - m_targetFieldGoal) > 0.5f) {
    m_targetField = m_grid.FieldFrom(goal);
    m_targetFieldGoal = goal;
  }
  DriveToward(goal, m_targetField);
}

bool BotPlayer::ClickByName(GameObject& root, std::string_view name) {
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
  Click(p);
  return true;
}

void BotPlayer::HandleWindow() {
  GameObject* w = FindWindow(m_view.popup);
  if (!w) return;  // the popup closed meanwhile
  if (m_clickPhase != 0 || m_stats.time < m_clickCooldownUntil) return;
  const std::string& name = m_view.popup;
  if (name == "UpgradeWindow") {
    HandleUpgradeWindow(*w);
  } else if (name == "FarmWindow") {
    HandleFarmWindow(*w);
  } else if (name == "BlackmarketWindow") {
    HandleBlackmarketWindow(*w);
  } else if (name == "ExchangerWindow") {
    HandleExchangerWindow(*w);
  } else if (name == "GiftWindow") {
    HandleGiftWindow(*w);
  } else if (name == "ShopWindow") {
    HandleShopWindow(*w);
  } else {
    Close(*w);  // a window the bot has no use for
  }
}

void BotPlayer::Close(GameObject& w) {
  for (const char* n : {"btnClose", "close", "btnBack"})
    if (ClickByName(w, n)) return;
}

double BotPlayer::Income() const {
  const double span = std::max(30.0, m_stats.time - m_goldWindowStart);
  return std::max(0.05, static_cast<double>(m_goldWindowEarned) / span);
}

bool BotPlayer::BuyIfWorth(const std::string& buyPath, int price, int balance, double gainPerSecond) {
  // Worth it when it pays back within the bot's horizon (about an hour of play).
  if (buyPath.empty() || price <= 0 || price > balance) return false;
  if (gainPerSecond * m_horizon < static_cast<double>(price)) return false;
  glm::vec2 p;
  if (!ClickPoint(Scene::Main().Find(buyPath), p)) return false;
  ++m_windowClicks;
  m_stats.purchases += 1;
  m_lastProgress = m_stats.time;
  Click(p);
  return true;
}

std::vector<BotPlayer::Upgrade> BotPlayer::ReadRows(GameObject* root, const char* levelPath, const char* pricePath) {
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

void BotPlayer::HandleFarmWindow(GameObject& w) {
  // Collect what has grown, then buy the farm upgrade that pays back within the hour.
  if (FirstInt(TextAt(&w, "GetArea/Rate/txtCount")).value_or(0) > 0 && m_windowClicks < 1) {
    if (ClickByName(w, "btnCollect")) {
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
    if (best && m_view.hud.grade >= 2 && BuyIfWorth(best->buyPath, best->price, m_view.hud.gold, bestGain)) return;
  }
  Close(w);
}

void BotPlayer::HandleBlackmarketWindow(GameObject& w) {
  // Fur buys what the gold upgrades buy, at the exchanger's rate of 100 Gold a Fur.
  const std::vector<Upgrade> rows = ReadRows(w.Find("Root/UPGRADES"), "txtLevel", "btnBuy/txtPrice");
  const double total = std::max(30.0, m_tApproach + m_tCatch + m_tTrip);
  const double fDrive = (m_tApproach + m_tTrip) / total, fCatch = m_tCatch / total, fTrip = m_tTrip / total;
  const Upgrade* best = nullptr;
  double bestGain = 0.0;
  int buyable = 0;
  for (const Upgrade& u : rows) {
    if (u.price <= 0) continue;
    ++buyable;
    double gain = 0.0;
    const double units = std::max(1, m_cargoUnits);
    if (u.name == "Engine") gain = fDrive * 0.5 * 0.03;  // +0.5 speed, from the next start
    if (u.name == "Storage") gain = fTrip * (2.0 / units) / (1.0 + 2.0 / units);
    if (u.name == "Strong") gain = fCatch * 0.5 * 0.1;
    gain *= Income();
    if (!best || gain / u.price > bestGain / best->price) {
      best = &u;
      bestGain = gain;
    }
  }
  m_blackMarketDone = buyable == 0;
  if (best && m_windowClicks < 12 && BuyIfWorth(best->buyPath, best->price * 100, m_view.hud.fur * 100, bestGain))
    return;
  Close(w);
}

void BotPlayer::HandleExchangerWindow(GameObject& w) {
  if (m_view.hud.fur > 0 && m_windowClicks < 1) {
    if (ClickByName(w, "btnExchange")) {
      m_windowClicks = 1;
      return;
    }
  }
  Close(w);
}

void BotPlayer::HandleGiftWindow(GameObject& w) {
  // Take the gift: the video plays, the gold comes and the window closes by itself.
  if (m_windowClicks < 2 && m_stats.time - m_modeSince > 0.3 + 3.0 * m_windowClicks) {
    if (ClickByName(w, "btnCollect")) {
      ++m_windowClicks;
      return;
    }
  }
  if (m_stats.time - m_modeSince > 12.0) Close(w);
}

void BotPlayer::HandleShopWindow(GameObject& w) {
  // The bonus skills: the gold bonus for Diamonds whenever they reach, the experience and catch
  // power bonuses when Gold is plentiful. The currency packs are left alone.
  GameObject* page = w.Find("background/Scroll/page0");
  if (page && m_windowClicks < 12) {
    for (const auto& item : page->Children()) {
      const std::string caption = TextAt(item.get(), "caption");
      if (caption.empty() || !item->GetComponent<Button>()) continue;
      if (TextAt(item.get(), "imgLevel/txtLevel").find("Max") != std::string::npos) continue;
      const int price = FirstInt(TextAt(item.get(), "txtPay")).value_or(0);
      bool buy = false;
      if (caption.find("Gold") != std::string::npos) {
        buy = price > 0 && m_view.hud.diamond >= price;
      } else {
        buy = price > 0 && m_view.hud.gold >= 3 * price;
      }
      glm::vec2 p;
      if (buy && ClickPoint(item.get(), p)) {
        ++m_windowClicks;
        m_stats.purchases += 1;
        m_lastProgress = m_stats.time;
        Click(p);
        return;
      }
    }
  }
  Close(w);
}

void BotPlayer::HandleUpgradeWindow(GameObject& w) {
  GameObject* options = w.Find("Root/UPGRADES/OptionRoot/options");
  const int gold = m_view.hud.gold;
  if (!options || m_windowClicks >= 40 || (m_goldBeforeClick >= 0 && gold == m_goldBeforeClick)) {
    Close(w);
    return;
  }
  std::vector<Upgrade> rows;
  for (const auto& row : options->Children()) {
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
  // Where the time goes, measured: the share each upgrade would shorten.
  const double total = std::max(30.0, m_tApproach + m_tCatch + m_tTrip);
  const double fApproach = m_tApproach / total, fCatch = m_tCatch / total, fTrip = m_tTrip / total;
  const double income = Income();
  auto gain = [&](const Upgrade& u) -> double {
    const double rel = u.from > 0.f ? (u.to - u.from) / u.from : 0.0;
    switch (KindOf(u.name)) {
      case Kind::Power:
        return fCatch * rel * 0.5;
      case Kind::Capacity: {
        const double units = std::max(1, m_cargoUnits);
        return fTrip * (2.0 / units) / (1.0 + 2.0 / units) + fApproach * 0.1 * (2.0 / units);
      }
      case Kind::Speed:
        return (fApproach + fTrip) * rel * 0.5;  // the new top speed comes with the next start
      case Kind::Range:
        return fApproach * rel;
      case Kind::Rope:
        if (u.to > 0.f) m_ropes = static_cast<int>(u.from);
        return u.to > 0.f ? fCatch * (1.0 - u.from / u.to) * 0.45 : 0.0;
      case Kind::Other:
        return 0.0;
    }
    return 0.0;
  };
  double bestAll = 0.0;
  const Upgrade* pick = nullptr;
  double pickValue = 0.0;
  for (const Upgrade& u : rows) {
    const double v = gain(u) * income / static_cast<double>(u.price) * (1.0 + static_cast<double>(Noise(0.1f)));
    if (m_trace) {
      std::fprintf(stderr, "bot upgrade %s L%d %.1f->%.1f price %d gain %.4f value %.6f (gold %d income %.3f/s)\n",
                   u.name.c_str(), u.level, static_cast<double>(u.from), static_cast<double>(u.to), u.price, gain(u), v,
                   gold, income);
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
  if (!worth) {
    Close(w);
    return;
  }
  glm::vec2 p;
  if (ClickPoint(Scene::Main().Find(pick->buyPath), p)) {
    ++m_windowClicks;
    m_goldBeforeClick = gold;
    m_stats.purchases += 1;
    m_lastProgress = m_stats.time;
    Click(p);
  } else {
    Close(w);
  }
}

// ---- the watchdog --------------------------------------------------------------------------
void BotPlayer::StartRecover() {
  m_stats.recoveries += 1;
  ++m_stuckCount;
  // Something it cannot see stopped it: remember it there, a little ahead, and plan round it.
  if (glm::length(m_driveDir) > 1e-3f && m_bumps.size() < 24) {
    const glm::vec2 ahead = Here() + glm::normalize(m_driveDir) * 2.2f;
    if (glm::length(ahead - Flat(m_view.sell)) > 3.f) {
      m_bumps.push_back({ahead, m_stats.time + 240.0});
      m_bumpAdded = true;
    }
  }
  const glm::vec2 back = -Flat(m_view.heading);
  const float turn = glm::radians(60.f + Noise(50.f)) * (Noise(1.f) < 0.f ? -1.f : 1.f);
  const float c = std::cos(turn), s = std::sin(turn);
  m_recoverDir = {back.x * c - back.y * s, back.x * s + back.y * c};
  m_recoverSeconds = 1.0;
  m_target = {};
  Lift();
  SetMode(Mode::Recover);
}

void BotPlayer::Watchdog() {
  const double now = m_stats.time;
  // A window that stays open: close it.
  if (m_mode == Mode::Window && now - m_modeSince > kWindowPatience) {
    if (GameObject* w = FindWindow(m_view.popup)) Close(*w);
    m_modeSince = now - kWindowPatience + 3.0;
    return;
  }
  // Driving but not moving: a fence or a building in the way.
  const bool driving = m_fingerDown && (m_mode == Mode::Approach || m_mode == Mode::ToSell || m_mode == Mode::ToSite);
  if (driving) {
    if (glm::length(Here() - m_stuckRef) > 0.8f) {
      m_stuckRef = Here();
      m_stuckSince = now;
      if (m_speed > 2.f) m_stuckCount = 0;
    } else if (now - m_stuckSince > kStuckSeconds) {
      StartRecover();
      return;
    }
  } else {
    m_stuckRef = Here();
    m_stuckSince = now;
  }
  // Nothing caught, sold or bought for a long while: start over from the sell site.
  if (now - m_lastProgress > kNoProgressSeconds) {
    m_lastProgress = now;
    m_skipUntil.clear();
    m_bumps.clear();
    m_bumpAdded = true;
    m_stats.recoveries += 1;
    m_target = {};
    SetMode(m_view.hud.cargo > 0 ? Mode::ToSell : Mode::Hunt);
  }
}

}  // namespace ll::bot
