// What the player achieved in one level, or in all finished levels of a run: turns by
// quality, items taken, play time and points. A run's totals grow by merging each finished
// level into them.
#pragma once

#include <array>

#include "game/level_data/turn_quality.h"

namespace mr {

/// a + b, held at the int range instead of overflowing.
int SaturatingAdd(int a, int b);

struct LevelPerformance {
  int turns = 0;
  /// Turns per TurnQuality (index Perfect, Normal, TooLate, TooEarly).
  std::array<int, TURN_QUALITY_COUNT> turnQualities{};
  int golds = 0;
  /// Coins taken, plus 10 for every gold bar.
  int coins = 0;
  int diamonds = 0;
  int bananas = 0;
  /// Seconds from the level start to the end point; set when the level completes.
  float playingTime = 0;
  int score = 0;

  /// Adds every counter and the score of performance into this one (not the play time).
  void MergePerformance(const LevelPerformance& performance);
};

}  // namespace mr
