/*
 * Adds one performance into another with sums held at the int limits, so a long run's totals stop
 * at the limit and do not wrap round to negative.
 */
#include "game/level_data/level_performance.h"

#include <cstddef>
#include <limits>

namespace mr {

int SaturatingAdd(int a, int b) {
  // The sum is made in long long, since overflow in int is undefined: 2147483647 + 1 gives
  // 2147483647.
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void LevelPerformance::MergePerformance(const LevelPerformance& p) {
  turns = SaturatingAdd(turns, p.turns);
  for (std::size_t q = 0; q < turnQualities.size(); ++q)
    turnQualities[q] = SaturatingAdd(turnQualities[q], p.turnQualities[q]);
  golds = SaturatingAdd(golds, p.golds);
  coins = SaturatingAdd(coins, p.coins);
  diamonds = SaturatingAdd(diamonds, p.diamonds);
  bananas = SaturatingAdd(bananas, p.bananas);
  score = SaturatingAdd(score, p.score);
}

}  // namespace mr
