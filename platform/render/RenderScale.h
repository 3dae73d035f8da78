// RenderScaleController: the adaptive resolution of the 3D scene. Frame times go in, the
// scale of the scene's target (a fraction of the screen's width and height; the UI keeps the
// full resolution) comes out. Pure: no clock, no GL.
//
// Frames are judged in stretches of about a second. A stretch is over budget when its 90th
// percentile is above the budget (with a little slack); two such stretches in a row step the
// scale down to the level that the pixel count predicts will fit (at least one level). The
// scale climbs one level when a stretch's 90th percentile, grown by the pixel count of the
// next level up, would still leave headroom, and no sooner than `upHoldMs` after the last
// change. Without that headroom (a display that waits for its refresh shows every frame as
// the refresh interval, whatever the work) it tries one level up after `probeMs` of frames
// within budget. A step up that is followed by a step down within `failMs` doubles both waits
// (up to `holdMaxMs`): on a steady scene the scale settles and then changes at most twice a
// minute. Main thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ll::render {

struct RenderScaleSettings {
  double budgetMs{1000.0 / 60.0};
  double slack{1.05};        // a stretch is over budget above budget * slack
  double headroom{0.85};     // climb when the next level up is predicted under budget * headroom
  double stretchMs{1000.0};  // the time a stretch covers
  int overStretches{2};      // stretches over budget in a row before the scale goes down
  double upHoldMs{3000.0};   // least time after a change before the scale climbs
  double probeMs{30000.0};   // within budget this long without headroom: try one level up
  double failMs{10000.0};    // a step down this soon after a step up counts the step up failed
  double holdMaxMs{240000.0};
  double frameCapMs{250.0};  // a longer frame (a hitch, a pause) counts as this long
};

class RenderScaleController {
 public:
  static constexpr std::array<float, 6> kLevels{1.f, 0.85f, 0.7f, 0.6f, 0.5f, 0.4f};

  explicit RenderScaleController(RenderScaleSettings settings = {});

  // One frame's time in milliseconds; returns the scale for the frames that follow.
  float AddFrame(double ms);
  float Scale() const { return kLevels[static_cast<size_t>(m_level)]; }
  // The changes so far and the frame time (ms of frames added) at which each happened.
  int Changes() const { return static_cast<int>(m_changesAt.size()); }
  const std::vector<double>& ChangesAt() const { return m_changesAt; }
  // Of the changes, those within the last `windowMs` of frames.
  int ChangesWithin(double windowMs) const;
  double Elapsed() const { return m_elapsed; }

 private:
  void EndStretch();
  void SetLevel(int level);

  RenderScaleSettings m_s;
  int m_level{0};
  std::vector<double> m_stretch;  // this stretch's frame times
  double m_stretchMs{0.0};
  double m_elapsed{0.0};
  double m_lastChange{0.0};
  double m_lastOver{0.0};  // when the last stretch over budget ended
  double m_lastUp{-1.0};   // when the last step up happened; < 0 none
  double m_upHold{0.0};
  double m_probe{0.0};
  int m_over{0};
  std::vector<double> m_changesAt;
};

}  // namespace ll::render
