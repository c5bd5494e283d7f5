#pragma once
// The one seedable random generator of the game.
#include <cstdint>
#include <random>

namespace lf::platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Whole number with min <= n < max; min when the range is empty.
  int Range(int min, int max);
  // Float with min <= x <= max.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lf::platform
