// Number rules of the economy: balances are signed 32-bit and an addition that would leave
// the range stops at its end instead of wrapping; bonus multipliers are single precision and
// truncated toward zero.
#pragma once
#include <cstdint>
#include <limits>

namespace econ {

// a + b, held at INT32_MAX / INT32_MIN instead of wrapping.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

// The bonus multiplier of `level` steps of 10 %: level × 0.1 + 1.0 in single precision.
inline float BonusMultiplier(int32_t level) { return static_cast<float>(level) * 0.1f + 1.0f; }

// amount × the bonus multiplier of `level`, in single precision, truncated toward zero and
// held inside the 32-bit range.
inline int32_t ApplyBonus(int32_t amount, int32_t level) {
  const float v = static_cast<float>(amount) * BonusMultiplier(level);
  if (!(v < 2147483648.f)) return std::numeric_limits<int32_t>::max();
  if (!(v > -2147483648.f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace econ
