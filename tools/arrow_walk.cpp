// arrow_walk: can a player who only follows the sell-site arrow get there? Boots the real game
// headless with every level door open, puts the vehicle at seeded random reachable points spread
// over the five areas (at a random heading, standing), and steers by the arrow alone: the finger
// goes down in the lower screen half and drags along the direction the arrow points on screen,
// and once the arrow hides (the site is near) it keeps the last direction shown. A point counts
// as arrived when the vehicle enters the sell site's trigger (seen as the cage being unloaded)
// within the time limit. One line per point:
//   point I area K x X z Z arrived 0|1 seconds T
// tools/arrow_check.py runs it and sums up.
// Usage: arrow_walk [--points N] [--first I] [--seed S] [--limit SECONDS] [--dt SECONDS] [--town]
// (--town: the town is a sixth region, area 0, and point i lies in region i mod 6)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "bot/NavGrid.h"
#include "economy/CapacityMgr.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "windows/MainWindow.h"
#include "world/BGMgr.h"
#include "world/PlayerMgr.h"

namespace {

// The five areas north of the town (z ranges of the world template) and its half width.
constexpr float kTownNorth = 14.f;
constexpr float kTownSouth = -18.f;
constexpr float kAreaDepth = 25.f;
constexpr int kAreas = 5;
constexpr float kHalfWidth = 16.f;
// Start points keep this far from anything solid, whatever the heading (half the vehicle's
// length and a little); the arrow shows only beyond 10 units, so closer points are left out.
constexpr float kPlaceClearance = 2.1f;
constexpr float kArrowShown = 10.5f;

struct Args {
  int points{200};
  int first{0};
  uint64_t seed{1};
  float limit{60.f};
  float dt{1.f / 60.f};
  bool town{false};  // the town south of the areas as a sixth region (area 0)
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--points") && more) {
      a.points = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--first") && more) {
      a.first = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seed") && more) {
      a.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--limit") && more) {
      a.limit = std::strtof(argv[++i], nullptr);
    } else if (!std::strcmp(argv[i], "--town")) {
      a.town = true;
    } else if (!std::strcmp(argv[i], "--dt") && more) {
      a.dt = std::strtof(argv[++i], nullptr);
    } else {
      std::fprintf(stderr,
                   "usage: arrow_walk [--points N] [--first I] [--seed S] [--limit SECONDS] [--dt SECONDS] [--town]\n");
      return false;
    }
  }
  return a.points >= 0 && a.limit > 0.f && a.dt > 0.f && a.dt <= 0.1f;
}

struct Point {
  int area{0};
  glm::vec2 at{0.f};
  float heading{0.f};
};

// Draws the start points: point i lies in area (i mod 5) + 1, connected by road to the
// vehicle's start, clear of every solid collider. The draws of point i depend only on the seed
// and i, so a run of a slice (--first) gives the same points as the whole run.
std::vector<Point> DrawPoints(const Args& a, const ll::bot::NavGrid& road, const ll::bot::NavGrid& place,
                              glm::vec2 sell) {
  const ll::bot::NavGrid::Field fromStart = road.FieldFrom({0.f, 0.f});
  std::vector<Point> out;
  for (int i = a.first; i < a.first + a.points; ++i) {
    std::mt19937_64 rng(a.seed * 1000003ull + static_cast<uint64_t>(i));
    Point p;
    p.area = a.town ? i % (kAreas + 1) : i % kAreas + 1;
    const float z0 = p.area == 0 ? kTownSouth : kTownNorth + kAreaDepth * static_cast<float>(p.area - 1);
    const float z1 = p.area == 0 ? kTownNorth : z0 + kAreaDepth;
    std::uniform_real_distribution<float> ux(-kHalfWidth, kHalfWidth), uz(z0, z1), uh(0.f, 360.f);
    for (int tries = 0; tries < 10000; ++tries) {
      const glm::vec2 c(ux(rng), uz(rng));
      if (place.Blocked(c) || glm::distance(c, sell) < kArrowShown) continue;
      if (road.DistanceTo(fromStart, c) >= ll::bot::NavGrid::kUnreachable) continue;
      p.at = c;
      break;
    }
    p.heading = uh(rng);
    out.push_back(p);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!ParseArgs(argc, argv, a)) return 2;
  ll::SetLogStderrEnabled(false);
  ll::app::Options o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.seed = a.seed;
  o.seedGiven = true;
  o.quiet = true;
  // Every door open (a grade past the last door), every first-minute hint done.
  o.sets = {{"Grade", "9"}, {"HintDrive", "1"}, {"HintStop", "1"}, {"HintSell", "1"}, {"HintUpgrade", "1"}};
  if (const char* res = std::getenv("LL_RESOURCES")) o.resources = res;
  ll::app::GameSession session;
  if (session.Boot(o).has_value()) {
    std::fprintf(stderr, "arrow_walk: the game did not start\n");
    return 1;
  }
  ll::Input& input = ll::Input::Main();
  auto step = [&](bool pressed, glm::vec2 at) {
    input.Feed(pressed, at);
    session.Step(a.dt);
  };
  for (int i = 0; i < 3; ++i) step(false, {0.f, 0.f});

  ll::GameObject* level = ll::Scene::Main().FindRoot("Level");
  PlayerMgr& player = PlayerMgr::Instance();
  MainWindow* hud = MainWindow::Instance();
  if (!level || !player.playerGO.get() || !hud || !hud->imgArrow) {
    std::fprintf(stderr, "arrow_walk: no world, vehicle or arrow\n");
    return 1;
  }
  const glm::vec3 sell3 = BGMgr::Instance().GetSellShopPos();
  const glm::vec2 sell(sell3.x, sell3.z);
  ll::bot::NavGrid road, place;
  road.Build(*level, "Areas", 1.0f);
  place.Build(*level, "Areas", kPlaceClearance);
  const std::vector<Point> points = DrawPoints(a, road, place, sell);

  const glm::vec2 press(375.f, 400.f);
  constexpr float kDrag = 150.f;
  for (size_t n = 0; n < points.size(); ++n) {
    const Point& p = points[n];
    // Stand still at the point, facing the drawn heading, with something in the cage.
    player.Halt();
    ll::GameObject& car = *player.playerGO.get();
    car.GetTransform().SetPosition({p.at.x, car.GetTransform().Position().y, p.at.y});
    car.GetTransform().SetEulerAngles({0.f, p.heading, 0.f});
    CapacityMgr::Instance().SetCurCapacity(1);
    for (int i = 0; i < 30; ++i) step(false, press);  // the camera catches up, the arrow turns
    step(true, press);                                // the finger goes down
    glm::vec2 dir(0.f, 1.f);
    bool arrived = false;
    float t = 0.f;
    const int frames = static_cast<int>(std::ceil(a.limit / a.dt));
    for (int f = 0; f < frames && !arrived; ++f) {
      ll::GameObject& arrow = hud->imgArrow->GetGameObject();
      if (arrow.ActiveSelf()) {
        const float rad = glm::radians(arrow.GetTransform().EulerAngles().z);
        dir = glm::vec2(-std::sin(rad), std::cos(rad));
      }
      step(true, press + dir * kDrag);
      t += a.dt;
      arrived = CapacityMgr::Instance().CurCapacity() == 0;
    }
    step(false, press);
    const glm::vec3 end = player.GetPos();
    std::printf("point %d area %d x %.2f z %.2f arrived %d seconds %.2f end %.2f %.2f\n", a.first + static_cast<int>(n),
                p.area, p.at.x, p.at.y, arrived ? 1 : 0, arrived ? t : a.limit, end.x, end.z);
    std::fflush(stdout);
  }
  session.Finish();
  return 0;
}
