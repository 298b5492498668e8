// The one seedable random source of the game: everything drawn at random goes through it,
// so a run is reproduced by its seed.
#pragma once

#include <cstdint>

namespace mr {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float Value();
  static uint64_t NextBits();
};

}  // namespace mr
