/*
 * Keeps a histogram of frame times instead of the times themselves: Add picks a bucket by
 * logarithm, and Quantile walks the buckets until it has passed the wanted rank.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"

namespace ll::app {
namespace {
constexpr double kLowestMs = 0.001;
const double kStep = std::log(1.01);
}  // namespace

void FrameTimes::Add(double ms) {
  const double v = std::max(ms, kLowestMs);
  // The logarithm counts 1 % steps above the floor: 16 ms gives ln(16000) / ln(1.01) = 972.87, so
  // bucket 972. Times outside the range land in the first or last bucket.
  const int b = std::clamp(static_cast<int>(std::log(v / kLowestMs) / kStep), 0, kBuckets - 1);
  ++m_buckets[static_cast<size_t>(b)];
  ++m_count;
  m_max = std::max(m_max, ms);
}

double FrameTimes::Quantile(double q) const {
  if (m_count == 0) return 0.0;
  // Ranks count from 0: of 100 frames, 0.99 gives rank 99, the largest. The minimum keeps a
  // fraction of 1 inside the range.
  const auto rank = std::min(m_count - 1, static_cast<int64_t>(q * static_cast<double>(m_count)));
  int64_t seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += m_buckets[static_cast<size_t>(b)];
    // The bucket's middle, but never beyond the largest time seen.
    if (seen > rank) return std::min(kLowestMs * std::exp((b + 0.5) * kStep), m_max);
  }
  return m_max;
}

std::string FrameTimes::Line(const char* name) const {
  if (m_count == 0) return std::string(name) + ": no frames\n";
  return Format("{0}: median {1} ms, p99 {2} ms, max {3} ms over {4} frames\n", name, ToTextFixed(Quantile(0.5), 3),
                ToTextFixed(Quantile(0.99), 3), ToTextFixed(m_max, 3), m_count);
}

void FrameTimes::Clear() {
  m_buckets.fill(0);
  m_count = 0;
  m_max = 0.0;
}

}  // namespace ll::app
