// Number rules of the economy: balances are signed 32-bit and an addition that would leave
// the range stops at its end instead of wrapping; bonus multipliers are single precision and
// truncated toward zero.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace econ {

// v held inside the 32-bit range.
constexpr int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// a + b, held at INT32_MAX / INT32_MIN instead of wrapping (b from -2^62 to 2^62).
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) { return Saturate(static_cast<int64_t>(a) + b); }

// a × level + b in 64 bits, held inside the 32-bit range: a displayed or stored figure derived
// from a level, whatever level the store held (|a| and |b| below 2^30).
constexpr int32_t Linear(int32_t a, int32_t level, int32_t b) { return Saturate(static_cast<int64_t>(a) * level + b); }

// The bonus multiplier of `level` steps of 10 %: level × 0.1 + 1.0 in single precision.
inline float BonusMultiplier(int32_t level) { return static_cast<float>(level) * 0.1f + 1.0f; }

// amount × the bonus multiplier of `level`, in single precision, truncated toward zero and
// held inside the 32-bit range. A level below -10 (only a damaged store holds one) gives no
// less than nothing: a bonus never turns a gain into a loss.
inline int32_t ApplyBonus(int32_t amount, int32_t level) {
  const float v = static_cast<float>(amount) * std::max(BonusMultiplier(level), 0.f);
  if (!(v < 2147483648.f)) return std::numeric_limits<int32_t>::max();
  if (!(v > -2147483648.f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace econ
