#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/RenderScale.h"

using ll::render::RenderScaleController;

namespace {
constexpr double kBudget = 1000.0 / 60.0;

// A scene whose frame costs `fixedMs` whatever the scale plus `pixelMs` at full scale, times
// the share of pixels; `jitter` alternates frames that much above and below; `vsync` shows a
// frame never shorter than the refresh interval.
struct Scene {
  double fixedMs{0.0};
  double pixelMs{0.0};
  double jitter{0.0};
  bool vsync{false};
  double FrameMs(float scale, int frame) const {
    const double ms = fixedMs + pixelMs * scale * scale + (frame % 2 ? jitter : -jitter);
    return vsync ? std::max(ms, kBudget) : ms;
  }
};

struct Outcome {
  float finalScale{1.f};
  int changesLastMinute{0};
  double p90LastHalfMinute{0.0};
};

// Plays `seconds` of frames of `scene` (which may change with the time through `at`).
Outcome Play(RenderScaleController& c, double seconds, const std::function<Scene(double)>& at) {
  std::vector<double> recent;
  float scale = c.Scale();
  const double start = c.Elapsed();
  for (int frame = 0; c.Elapsed() - start < seconds * 1000.0; ++frame) {
    const double ms = at(c.Elapsed() - start).FrameMs(scale, frame);
    if (c.Elapsed() - start > (seconds - 30.0) * 1000.0) recent.push_back(ms);
    scale = c.AddFrame(ms);
  }
  Outcome r;
  r.finalScale = scale;
  r.changesLastMinute = c.ChangesWithin(60000.0);
  if (!recent.empty()) {
    std::sort(recent.begin(), recent.end());
    r.p90LastHalfMinute = recent[static_cast<size_t>(0.9 * static_cast<double>(recent.size() - 1))];
  }
  return r;
}
}  // namespace

// Steady scenes, five minutes each: where the scale settles, that it then keeps within the
// budget where it can, and that it changes at most twice in the last minute.
TEST(RenderScaleTest, SteadyScenesSettleWithinBudgetAndHold) {
  struct Case {
    const char* name{nullptr};
    Scene scene;
    float minScale{0.f}, maxScale{1.f};  // where it settles
    bool withinBudget{false};            // the settled frames' p90 within the budget (slack included)
  };
  const Case cases[] = {
      {"light: stays whole", {3.0, 9.0, 0.5, false}, 1.f, 1.f, true},
      {"just fits: stays whole", {4.0, 11.5, 1.0, false}, 1.f, 1.f, true},
      {"pixel-bound at twice the budget", {3.0, 30.0, 0.5, false}, 0.5f, 0.7f, true},
      {"over by a fifth, half of it fixed", {10.0, 10.0, 1.0, false}, 0.6f, 0.85f, true},
      {"noisy: half the frames 4 ms over", {4.0, 10.0, 4.0, false}, 0.7f, 0.85f, true},
      {"fixed cost alone over budget: the lowest level", {20.0, 12.0, 0.5, false}, 0.4f, 0.4f, false},
      {"a display that waits for the refresh, light work", {3.0, 8.0, 0.0, true}, 1.f, 1.f, true},
      {"a display that waits for the refresh, heavy work", {6.0, 16.0, 0.5, true}, 0.7f, 0.85f, true},
  };
  for (const Case& k : cases) {
    RenderScaleController c;
    const Outcome r = Play(c, 300.0, [&](double) { return k.scene; });
    EXPECT_GE(r.finalScale, k.minScale) << k.name;
    EXPECT_LE(r.finalScale, k.maxScale) << k.name;
    EXPECT_LE(r.changesLastMinute, 2) << k.name;
    if (k.withinBudget) {
      EXPECT_LE(r.p90LastHalfMinute, kBudget * 1.05) << k.name;
    }
  }
}

// Any minute of a long steady run that is near the budget holds at most two changes, also
// while the scale keeps trying a level it cannot hold.
TEST(RenderScaleTest, AtMostTwoChangesInAnyMinuteOnceSettled) {
  for (const Scene& scene : {Scene{10.0, 9.0, 0.5, false}, Scene{6.0, 16.0, 0.5, true}, Scene{8.0, 9.5, 2.0, false}}) {
    RenderScaleController c;
    Play(c, 600.0, [&](double) { return scene; });
    const std::vector<double>& at = c.ChangesAt();
    for (size_t i = 0; i < at.size(); ++i) {
      if (at[i] < 120000.0) continue;  // settling
      const auto inMinute =
          std::count_if(at.begin(), at.end(), [&](double t) { return t >= at[i] && t < at[i] + 60000.0; });
      EXPECT_LE(inMinute, 2) << "from " << at[i] / 1000.0 << " s, fixed " << scene.fixedMs << " ms";
    }
  }
}

// Changes in the load: a heavy stretch brings the scale down within seconds and it climbs back
// once the load is gone; a lone hitch or a short burst changes nothing.
TEST(RenderScaleTest, FollowsTheLoadButNotAHitch) {
  {
    RenderScaleController c;
    const Outcome busy = Play(c, 20.0, [](double) { return Scene{4.0, 30.0, 0.5, false}; });
    EXPECT_LT(busy.finalScale, 0.75f) << "down under a heavy load";
    EXPECT_LE(c.ChangesAt().front(), 3000.0) << "within three seconds";
    const Outcome calm = Play(c, 30.0, [](double) { return Scene{3.0, 8.0, 0.5, false}; });
    EXPECT_EQ(calm.finalScale, 1.f) << "back to the whole picture once the load is gone";
  }
  {
    RenderScaleController c;
    int frame = 0;
    float scale = 1.f;
    for (; frame < 3600; ++frame) {
      double ms = 10.0;
      if (frame == 600) ms = 400.0;                  // a hitch
      if (frame >= 1200 && frame < 1230) ms = 30.0;  // half a second of heavy frames
      if (frame == 2000) ms = std::nan("");          // no time at all
      scale = c.AddFrame(ms);
    }
    EXPECT_EQ(scale, 1.f);
    EXPECT_EQ(c.Changes(), 0);
  }
}
