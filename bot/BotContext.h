// BotContext: what the parts of the bot player share: the last look at the screen, the game
// time and the numbers of the run, the current mode, the finger and the bot's own random numbers.
// One per BotPlayer, owned by it; the parts (Observer, RoutePlanner, Shopper, Watchdog) read it
// and write the fields their comments name. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "bot/BotView.h"
#include "bot/Finger.h"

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

// What the bot is doing.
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
// For logs: "hunt", "to-sell", ...
const char* ModeName(Mode m);
Activity ActivityOf(Mode m);

// The ground-plane part of a world point (x, z).
inline glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

struct BotContext {
  explicit BotContext(uint64_t seed) : rng(seed ^ 0x9E3779B97F4A7C15ull) {}

  // A uniform draw in [-spread, spread] from the bot's own stream (never the game's).
  float Noise(float spread) {
    std::uniform_real_distribution<float> d(-spread, spread);
    return d(rng);
  }
  // Where the vehicle is, on the ground plane.
  glm::vec2 Here() const { return {view.vehicle.x, view.vehicle.z}; }

  std::mt19937_64 rng;
  View view;  // the last look, once a tick
  BotStats stats;
  Finger finger;
  Mode mode{Mode::Start};
  double modeSince{0.0};     // game time the mode began
  double lastProgress{0.0};  // game time of the last catch, sale or purchase (the watchdog's clock)
  float tick{0.1f};          // seconds between looks
  float speed{0.f};          // the vehicle's speed over the last tick (Observer)
  float topSpeed{0.f};       // the fastest seen (Observer)
  bool trace{false};         // LL_BOT_TRACE: a line a second on stderr
};

}  // namespace ll::bot
