#include "platform/core/Random.h"

#include <cstdio>

#include "platform/core/Reset.h"

namespace ll {

Random& Random::Main() {
  static Random r;
  static const bool resettable = (RegisterReset([] { r = Random(); }), true);
  (void)resettable;
  return r;
}

void Random::Seed(uint64_t seed) {
  m_seed = seed;
  m_engine.seed(seed);
}

uint64_t Random::Next64() { return m_engine(); }

uint64_t UniformBelow(std::mt19937_64& engine, uint64_t n) {
  // Lemire's nearly divisionless method, as GCC's uniform_int_distribution runs it over a
  // 64-bit engine (the 128-bit product): written out so that every standard library draws the
  // same numbers from the same seed, and a seeded game repeats in the browser build too.
  unsigned __int128 product = static_cast<unsigned __int128>(engine()) * n;
  auto low = static_cast<uint64_t>(product);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(engine()) * n;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(UniformBelow(m_engine, span)));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * Value();
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 give every value of [0, 1] including both ends.
  return static_cast<float>(m_engine() >> 40) / static_cast<float>((1u << 24) - 1u);
}

std::string NewGuid() {
  // Identifiers come from a device-seeded engine so that a seeded game run does not repeat them.
  static std::mt19937_64 engine{std::random_device{}()};
  const uint64_t a = engine();
  return GuidFromBits(a, engine());
}

std::string GuidFromBits(uint64_t a, uint64_t b) {
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace ll
