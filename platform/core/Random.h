// Seeded uniform random numbers and globally unique identifiers; main thread only.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace ll {

class Random {
 public:
  static Random& Main();
  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return m_seed; }
  // Uniform integer in [min, max) (min when max <= min).
  int Range(int min, int max);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value();
  uint64_t Next64();

 private:
  std::mt19937_64 m_engine{12345};
  uint64_t m_seed{12345};
};

// A uniform integer in [0, n) from the engine (n > 0), the same on every standard library.
uint64_t UniformBelow(std::mt19937_64& engine, uint64_t n);

// A new random identifier in the standard 8-4-4-4-12 lower-case hexadecimal form (version 4).
std::string NewGuid();
// The version-4 identifier text made of two 64-bit words of randomness (the version and
// variant bits are set over them): for identifiers drawn from a stream of the caller's own.
std::string GuidFromBits(uint64_t a, uint64_t b);

}  // namespace ll
