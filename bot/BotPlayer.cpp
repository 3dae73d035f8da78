#include "bot/BotPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDraw.h"

namespace ll::bot {
namespace {
uint64_t KeyOf(const Ref<GameObject>& r) {
  const GameObject* g = r.get();
  return reinterpret_cast<uintptr_t>(g);
}
}  // namespace

BotPlayer::BotPlayer(uint64_t seed) : m_ctx(seed) {
  // A player of its own: how quickly it reacts, how far ahead it thinks when it spends, how much
  // its choice of animal wanders, where it lets go before an animal.
  m_ctx.tick = 0.1f + m_ctx.Noise(0.02f);
  m_shopper.SetHorizon(3600.0 + static_cast<double>(m_ctx.Noise(1200.f)));
  m_choiceNoise = 0.15f + m_ctx.Noise(0.08f);
  m_stopExtra = 0.1f + m_ctx.Noise(0.5f);
  // A fifth draw, meant for how rich a shop visit must be (the shop rule is a fixed three times
  // the price), keeps each bot seed's choices as they are.
  m_ctx.Noise(1.f);
  m_ctx.trace = std::getenv("LL_BOT_TRACE") != nullptr;
}

void BotPlayer::SetMode(Mode m) {
  if (m == m_ctx.mode) return;
  m_ctx.mode = m;
  m_ctx.modeSince = m_ctx.stats.time;
  m_watchdog.Restart(Here(), m_ctx.stats.time);
}

// ---- the frame -----------------------------------------------------------------------------
void BotPlayer::Think(float dt, bool& pressed, glm::vec2& position) {
  BotStats& s = m_ctx.stats;
  s.time += dt;
  s.seconds[static_cast<size_t>(ActivityOf(m_ctx.mode))] += dt;
  m_observer.Tally(m_ctx.mode, dt);

  if (m_ctx.finger.Clicking()) {
    if (m_ctx.finger.StepClick(s.time, pressed, position)) m_nextTick = s.time + 0.1;  // effects show next frame
    return;
  }
  if (s.time >= m_nextTick) {
    const auto began = std::chrono::steady_clock::now();
    m_nextTick = s.time + m_ctx.tick;
    m_ctx.view = Look();
    Decide();
    s.thinkWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (m_ctx.trace && s.time >= m_nextTrace) {
      m_nextTrace = s.time + 1.0;
      Trace();
    }
  }
  pressed = m_ctx.finger.Down();
  position = m_ctx.finger.Position();
}

void BotPlayer::Trace() const {
  const View& v = m_ctx.view;
  std::fprintf(stderr,
               "bot %.1f %s pos=%.1f,%.1f speed=%.1f finger=%d cargo=%d/%d gold=%d ropes=%d animals=%zu popup=%s\n",
               m_ctx.stats.time, ModeName(), Here().x, Here().y, m_ctx.speed, m_ctx.finger.Down() ? 1 : 0, v.hud.cargo,
               v.hud.cargoMax, v.hud.gold, v.ropesOut, v.animals.size(), v.popup.c_str());
}

void BotPlayer::Decide() {
  // Nothing to do but wait while an ad has the screen: a press would go to it.
  if (!m_ctx.view.vehicleSeen || !m_ctx.view.hud.shown || m_ctx.view.adShown) {
    Lift();
    return;
  }
  m_planner.Update(m_ctx.view, m_ctx.stats.time, m_ctx.trace);
  const Observer::Changes seen = m_observer.Update(m_ctx);
  if (seen.sold) {
    m_moneyLanded = false;
    m_upgradeLooked = false;
    m_shopLooked = false;
    const Mode m = m_ctx.mode;
    if (m != Mode::Selling && m != Mode::Window && m != Mode::Door) SetMode(Mode::AfterSale);
  }
  if (HandleDoorOrPopup(seen.doorSinking)) return;
  if (TakeGift()) return;
  if (PressWentToTheInterface()) return;
  RunMode();
  CheckWatchdog();
}

bool BotPlayer::HandleDoorOrPopup(bool doorSinking) {
  // A door opening takes the screen: the camera flies to it and the input is off.
  if (doorSinking) {
    Lift();
    SetMode(Mode::Door);
    return true;
  }
  if (m_ctx.mode == Mode::Door) SetMode(Mode::Hunt);
  const View& v = m_ctx.view;
  if (v.popup.empty() && !v.popupMoving) {
    if (m_ctx.mode == Mode::Window) SetMode(m_afterWindow);
    return false;
  }
  if (m_ctx.mode != Mode::Window) {
    m_shopper.WindowOpened();
    m_afterWindow = m_ctx.mode == Mode::AfterSale ? Mode::AfterSale : Mode::Hunt;
    m_siteClickedAt = -1.0;
  }
  SetMode(Mode::Window);
  Lift();
  if (!v.popup.empty()) m_shopper.HandleWindow(m_ctx, m_observer.GetTallies());
  CheckWatchdog();
  return true;
}

bool BotPlayer::PressWentToTheInterface() {
  const Finger& f = m_ctx.finger;
  if (!f.Down() || f.Clicking()) {
    m_fingerDownSince = -1.0;
    return false;
  }
  const double now = m_ctx.stats.time;
  if (m_fingerDownSince < 0.0) m_fingerDownSince = now;
  const SeenHud& h = m_ctx.view.hud;
  // The stick follows the finger from the first frame of a drive; a quarter second gives the
  // look after the press time to see it.
  if (now - m_fingerDownSince < 0.25 || !h.stickSeen) return false;
  const float slack = 0.05f * static_cast<float>(Input::Main().ScreenSize().x);
  if (glm::length(h.stick - f.PressPoint()) <= slack) return false;
  if (m_ctx.trace) {
    const ui::UiHit hit = ui::Raycast(f.PressPoint());
    std::fprintf(stderr, "bot %.1f the press went to the interface (%s); again\n", now,
                 hit.object ? hit.object->GetName().c_str() : "");
  }
  Lift();
  m_fingerDownSince = -1.0;
  return true;
}

bool BotPlayer::TakeGift() {
  // The gift: a free 3000 Gold for watching a video, on offer for half a minute.
  const Mode m = m_ctx.mode;
  if (!m_ctx.view.hud.giftOffered || m == Mode::Selling || m == Mode::Recover || m_ctx.stats.time < m_giftRetryAt)
    return false;
  if (!ClickHudButton("Root/Gift")) return false;
  m_giftRetryAt = m_ctx.stats.time + 5.0;
  Lift();
  return true;
}

bool BotPlayer::ClickHudButton(const char* path) {
  GameObject* hud = FindWindow("MainWindow");
  glm::vec2 p;
  if (!hud || !ClickPoint(hud->Find(path), p)) return false;
  Click(p);
  return true;
}

void BotPlayer::RunMode() {
  const SeenHud& h = m_ctx.view.hud;
  switch (m_ctx.mode) {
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
      Recover();
      break;
    case Mode::Window:
    case Mode::Door:
      break;
  }
}

// ---- hunting -------------------------------------------------------------------------------
bool BotPlayer::ChooseTarget() {
  const NavGrid& grid = m_planner.Grid();
  const double now = m_ctx.stats.time;
  const NavGrid::Field here = grid.FieldFrom(Here());
  float bestScore = -1.f;
  const SeenAnimal* best = nullptr;
  const float speed = std::max(m_ctx.topSpeed, 4.f);
  for (const SeenAnimal& a : m_ctx.view.animals) {
    if (a.roped) continue;
    if (auto it = m_skipUntil.find(KeyOf(a.go)); it != m_skipUntil.end() && it->second > now) continue;
    const float d = grid.DistanceTo(here, Flat(a.pos));
    if (d >= NavGrid::kUnreachable) continue;
    int crowd = 0;
    for (const SeenAnimal& b : m_ctx.view.animals)
      if (&b != &a && !b.roped && glm::length(Flat(b.pos - a.pos)) < 4.f) ++crowd;
    const float value =
        m_observer.Value(a.species) * (1.f + 0.15f * static_cast<float>(std::min(crowd, m_shopper.Ropes())));
    const float score = value / (d / speed + 4.f) * (1.f + m_ctx.Noise(m_choiceNoise));
    if (m_ctx.trace && now >= m_nextChoiceTrace) {
      std::fprintf(stderr, "bot choice %s area %d d=%.0f value=%.2f score=%.3f\n", a.species.c_str(), a.area,
                   static_cast<double>(d), static_cast<double>(value), static_cast<double>(score));
    }
    if (score > bestScore) {
      bestScore = score;
      best = &a;
    }
  }
  if (m_ctx.trace && !best) {
    std::fprintf(stderr, "bot: no target; grid %dx%d here blocked=%d field ok=%d\n", grid.Width(), grid.Height(),
                 grid.Blocked(Here()) ? 1 : 0, here.ok ? 1 : 0);
  }
  if (m_ctx.trace && now >= m_nextChoiceTrace) m_nextChoiceTrace = now + 300.0;
  if (!best) return false;
  if (m_target.get() != best->go.get()) m_attempts = 0;
  m_target = best->go;
  m_targetPos = Flat(best->pos);
  m_planner.ForgetTargetField();  // worked out when the way there is not straight
  return true;
}

bool BotPlayer::WaitForRopes(bool ropes) {
  const double now = m_ctx.stats.time;
  switch (m_ctx.mode) {
    case Mode::Stopping:
      Lift();
      if (ropes) {
        SetMode(Mode::WaitRopes);
        m_ctx.lastProgress = std::max(m_ctx.lastProgress, now - 30.0);
      } else if (now - m_ctx.modeSince > 1.6 + static_cast<double>(m_ctx.speed > 0.3f)) {
        // Stopped and nothing was roped: the animal got away or was not in reach.
        if (++m_attempts >= 3) {
          m_skipUntil[KeyOf(m_target)] = now + 15.0;
          m_attempts = 0;
        }
        SetMode(Mode::Hunt);
      }
      return true;
    case Mode::WaitRopes:
      Lift();
      if (!ropes && now - m_lastRopeSeen > 0.35) {
        m_attempts = 0;
        SetMode(Mode::Hunt);
      }
      return true;
    default:
      return false;
  }
}

void BotPlayer::Hunt() {
  // Ropes out: stand still and let them work.
  const bool ropes = m_ctx.view.ropesOut > 0;
  if (ropes) m_lastRopeSeen = m_ctx.stats.time;
  if (WaitForRopes(ropes)) return;
  // On the way to a target, a rope on some animal passed by does not stop the drive.
  if (ropes && m_ctx.mode != Mode::Approach) {
    Lift();
    SetMode(Mode::WaitRopes);
    return;
  }
  if (m_ctx.mode == Mode::Hunt || !m_target.get()) {
    if (!ChooseTarget()) {
      NoTarget();
      return;
    }
    m_noTargetSince = -1.0;
    SetMode(Mode::Approach);
  }
  Approach();
}

void BotPlayer::NoTarget() {
  // Nothing reachable to catch: sell what there is, or wait for the herds to grow back. If that
  // lasts, what it learnt by bumping may be shutting it in: forget it, then move.
  if (m_noTargetSince < 0.0) m_noTargetSince = m_ctx.stats.time;
  const double waited = m_ctx.stats.time - m_noTargetSince;
  if (waited > 3.0 && m_planner.BumpCount() > 0) m_planner.ForgetBumps();
  if (m_ctx.view.hud.cargo > 0) {
    SetMode(Mode::ToSell);
  } else if (waited > 8.0) {
    m_noTargetSince = -1.0;
    StartRecover();
  } else {
    Lift();
  }
}

void BotPlayer::Approach() {
  GameObject* t = m_target.get();
  if (!t || !t->ActiveInHierarchy()) {
    SetMode(Mode::Hunt);
    return;
  }
  for (const SeenAnimal& a : m_ctx.view.animals) {
    if (a.go.get() == t && a.roped) {  // someone else's rope, or ours already
      SetMode(Mode::Hunt);
      return;
    }
  }
  m_targetPos = Flat(t->GetTransform().Position());
  m_planner.ForgetTargetFieldIfMoved(m_targetPos, 3.f);
  const float straight = glm::length(m_targetPos - Here());
  // Coasting after the release carries the vehicle about half its speed in units.
  const float stopAt = 2.6f + m_stopExtra + 0.5f * m_ctx.speed + 0.5f * static_cast<float>(m_attempts);
  if (straight <= stopAt && m_planner.Grid().LineClear(Here(), m_targetPos)) {
    Lift();
    SetMode(Mode::Stopping);
    return;
  }
  Drive(m_planner.SteerToTarget(Here(), m_targetPos));
}

// ---- selling -------------------------------------------------------------------------------
constexpr float kUnloadingNear = 8.f;  // the sell trigger's half size and the vehicle's length

void BotPlayer::ToSell() {
  const SeenHud& h = m_ctx.view.hud;
  if (m_ctx.mode == Mode::Selling) {
    Selling();
    return;
  }
  if (h.cargo == 0) {
    SetMode(Mode::Hunt);
    return;
  }
  const glm::vec2 sell = Flat(m_ctx.view.sell);
  const float dist = glm::length(sell - Here());
  // The unloading begins as the vehicle enters the site's trigger: fewer in the cage near the
  // site means it has begun (far from it, a count from an earlier trip says nothing).
  if (dist < 1.8f || (dist < kUnloadingNear && m_cargoAtSell > 0 && h.cargo < m_cargoAtSell)) {
    Lift();
    SetMode(Mode::Selling);
    return;
  }
  m_cargoAtSell = h.cargo;
  // Follow the arrow while the way is straight; round fences and through doors by the road.
  if (h.arrowShown && m_planner.Grid().LineClear(Here(), sell)) {
    const float a = glm::radians(h.arrowDegrees);
    Drive({-std::sin(a), std::cos(a)});
  } else {
    Drive(m_planner.SteerToSell(Here(), sell));
  }
}

void BotPlayer::Selling() {
  // Driven in: the cage empties animal by animal and the money flies to the counters.
  const SeenHud& h = m_ctx.view.hud;
  const double inMode = m_ctx.stats.time - m_ctx.modeSince;
  Lift();
  if (h.cargo == 0 && inMode > 0.3) {
    SetMode(Mode::AfterSale);
  } else if (h.cargo >= m_cargoAtSell && inMode > 1.5) {
    // Nothing sold: the site pays when the vehicle drives in, so drive out and in again.
    glm::vec2 away = Here() - Flat(m_ctx.view.sell);
    if (glm::length(away) < 0.5f) away = -Flat(m_ctx.view.heading);
    m_watchdog.BackOut(away, 1.8);
    m_cargoAtSell = 0;
    SetMode(Mode::Recover);
  }
}

void BotPlayer::AfterSale() {
  Lift();
  // The money is in the air: wait till the counter has stopped counting (a big cage unloads
  // for a while), a quarter of a minute at most.
  const double now = m_ctx.stats.time;
  if (!m_moneyLanded) {
    const double since = now - m_ctx.modeSince;
    if (since < 15.0 && (since < 2.0 || now - m_observer.LastGoldChange() < 1.0)) return;
    m_moneyLanded = true;
  }
  m_cargoAtSell = 0;
  if (LookAtUpgrades() || LookAtShop()) return;
  if (WantsSiteVisit()) {
    m_siteClickedAt = -1.0;
    SetMode(Mode::ToSite);
    return;
  }
  SetMode(Mode::Hunt);
}

bool BotPlayer::LookAtUpgrades() {
  const double now = m_ctx.stats.time;
  if (m_upgradeLooked || (!m_ctx.view.hud.upgradeHint && now - m_lastUpgradeLook <= 240.0)) return false;
  m_upgradeLooked = true;
  m_lastUpgradeLook = now;
  return ClickHudButton("Root/btnUpgrade");
}

bool BotPlayer::LookAtShop() {
  const double now = m_ctx.stats.time;
  const SeenHud& h = m_ctx.view.hud;
  if (m_shopLooked || now - m_lastShopLook <= 300.0 || (h.diamond < 10 && h.gold < 900)) return false;
  m_shopLooked = true;
  m_lastShopLook = now;
  return ClickHudButton("Root/btnShop");
}

// ---- sites with windows --------------------------------------------------------------------
bool BotPlayer::WantsSiteVisit() {
  m_siteGoal.clear();
  const SeenHud& h = m_ctx.view.hud;
  const double now = m_ctx.stats.time;
  for (const SeenSite& s : m_ctx.view.sites) {
    if (s.buttonPath.empty() || m_siteBroken.count(s.name)) continue;
    const double last = m_siteVisited.count(s.name) ? m_siteVisited[s.name] : -1e9;
    bool want = false;
    if (s.name == "Farm") want = h.grade >= 2 && now - last > 240.0;
    if (s.name == "BlackMarket") want = h.fur >= 3 && !m_shopper.BlackMarketDone() && now - last > 90.0;
    if (s.name == "Exchange") want = h.fur >= 10 && (m_shopper.BlackMarketDone() || h.fur >= 90) && now - last > 180.0;
    if (want) {
      m_siteGoal = s.name;
      return true;
    }
  }
  return false;
}

void BotPlayer::ToSite() {
  const double now = m_ctx.stats.time;
  const SeenSite* site = nullptr;
  for (const SeenSite& s : m_ctx.view.sites)
    if (s.name == m_siteGoal) site = &s;
  if (!site || now - m_ctx.modeSince > 40.0) {
    m_siteVisited[m_siteGoal] = now;
    SetMode(Mode::Hunt);
    return;
  }
  if (m_siteClickedAt >= 0.0) {
    // Pressed the panel's button: its window should be opening.
    if (now - m_siteClickedAt > 2.0) {
      m_siteBroken[m_siteGoal] = true;  // nothing opened: not worth another try
      m_siteClickedAt = -1.0;
      SetMode(Mode::Hunt);
    }
    return;
  }
  if (site->panelShown) {
    Lift();
    glm::vec2 p;
    if (m_ctx.speed < 0.3f && ClickPoint(Scene::Main().Find(site->buttonPath), p)) {
      m_siteVisited[m_siteGoal] = now;
      m_siteClickedAt = now;
      Click(p);
    }
    return;
  }
  const glm::vec2 goal = Flat(site->trigger);
  if (glm::length(goal - Here()) < 1.2f) {
    Lift();
    return;
  }
  Drive(m_planner.SteerToSite(Here(), goal));
}

// ---- recovering ----------------------------------------------------------------------------
void BotPlayer::Recover() {
  if (!m_watchdog.RecoveryOver(m_ctx)) {
    Drive(m_watchdog.RecoverDir());
    return;
  }
  Lift();
  const bool often = m_watchdog.OftenStuck();
  SetMode(often && m_ctx.view.hud.cargo > 0 ? Mode::ToSell : Mode::Hunt);
  if (often) m_watchdog.ClearStuck();
}

void BotPlayer::StartRecover() {
  m_watchdog.Recover(m_ctx, m_planner);
  m_target = {};
  Lift();
  SetMode(Mode::Recover);
}

void BotPlayer::CheckWatchdog() {
  switch (m_watchdog.Check(m_ctx)) {
    case Watchdog::Verdict::Fine:
      break;
    case Watchdog::Verdict::WindowStuck:
      if (GameObject* w = FindWindow(m_ctx.view.popup)) Shopper::Close(m_ctx, *w);
      break;
    case Watchdog::Verdict::Stuck:
      StartRecover();
      break;
    case Watchdog::Verdict::NoProgress:
      m_skipUntil.clear();
      m_planner.ForgetBumps();
      m_target = {};
      SetMode(m_ctx.view.hud.cargo > 0 ? Mode::ToSell : Mode::Hunt);
      break;
  }
}

}  // namespace ll::bot
