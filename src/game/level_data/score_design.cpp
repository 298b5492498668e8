/*
 * Turns the base points of a level into the points paid. The getters here pass their base value
 * through Bonus, and products are made in floating point and brought back by ClampToInt, so large
 * counts stop at the int range.
 */
#include "game/level_data/score_design.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/error.h"

namespace mr {
namespace {

// Casting a NaN or an out-of-range double to int is undefined, so those cases are settled before
// the cast.
int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

ScoreDesign ScoreDesign::NewInstance(float bonusRate) {
  ScoreDesign design;
  design.bonusRate = bonusRate;
  return design;
}

int ScoreDesign::Bonus(int x) const {
  // The product is rounded to float before it is truncated: a rate of 0.7 on 10 pays 7 extra,
  // where a product kept in double precision would pay 6.
  float product = bonusRate * static_cast<float>(x);
  double extra = std::trunc(static_cast<double>(product));
  return ClampToInt(static_cast<double>(x) + extra);
}

int ScoreDesign::GetTurnScore(TurnQuality turnQuality) const {
  int q = static_cast<int>(turnQuality);
  if (q < 0 || q >= TURN_QUALITY_COUNT) throw Error("invalid turn quality :" + std::to_string(q));
  return Bonus(turnScore[static_cast<size_t>(q)]);
}

int ScoreDesign::GetCoinScore() const { return Bonus(coinScore); }

// Each further bar pays more: at rate 1 the first pays 200 and the third 600.
int ScoreDesign::GetGoldScore(int currGoldCount) const {
  return Bonus(ClampToInt(static_cast<double>(goldScore) * currGoldCount));
}

// The bonus goes on twice: with 3 bars at rate 0.5, 300 becomes 450, doubled 900, and that becomes
// 1350.
int ScoreDesign::GetGoldClearScore(int maxGoldCount) const {
  int perLevel = Bonus(ClampToInt(static_cast<double>(goldScore) * maxGoldCount));
  return Bonus(ClampToInt(2.0 * perLevel));
}

int ScoreDesign::GetStageClearScore() const { return Bonus(stageClearScore); }

// The limits are inclusive: exactly 60 s still pays the fast score.
int ScoreDesign::GetTimeScore(float playingTime) const {
  if (playingTime <= 60) return Bonus(TIME_SCORE_FAST);
  if (playingTime <= 120) return Bonus(TIME_SCORE_MEDIUM);
  if (playingTime <= 180) return Bonus(TIME_SCORE_SLOW);
  return Bonus(TIME_SCORE_SLOWEST);
}

}  // namespace mr
