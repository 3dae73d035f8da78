// FrameTimes: median, 99th percentile and maximum of frame times over a run of any length, in
// fixed memory (--stats, the soak benchmark): times go into logarithmic buckets 1 % wide from
// 1 us to 100 s, so a percentile is within 1 % of the true one; the maximum is exact. Main
// thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace ll::app {

class FrameTimes {
 public:
  void Add(double ms);
  int64_t Count() const { return m_count; }
  // The time at fraction `q` (0..1) of the sorted times; 0 without any.
  double Quantile(double q) const;
  double Max() const { return m_max; }
  // "NAME: median X ms, p99 Y ms, max Z ms over N frames\n" (the FrameStatsLine form).
  std::string Line(const char* name) const;
  void Clear();

 private:
  static constexpr int kBuckets = 1852;  // ln(1e8) / ln(1.01): 1 us .. 100 s
  std::array<uint32_t, kBuckets> m_buckets{};
  int64_t m_count{0};
  double m_max{0.0};
};

}  // namespace ll::app
