// The score constants of one level and the bonus that scales them: every value x is paid as
// x + trunc(rate * x), the product taken in single precision. A level's configuration owns
// one, made with the level's bonus rate.
#pragma once

#include <array>

#include "game/level_data/turn_quality.h"

namespace mr {

class ScoreDesign {
 public:
  static constexpr int TIME_SCORE_FAST = 1000;    // finished within 60 s
  static constexpr int TIME_SCORE_MEDIUM = 500;   // within 120 s
  static constexpr int TIME_SCORE_SLOW = 250;     // within 180 s
  static constexpr int TIME_SCORE_SLOWEST = 125;  // later

  /// Per TurnQuality: Perfect, Normal, TooLate, TooEarly.
  std::array<int, TURN_QUALITY_COUNT> turnScore{10, 7, 3, 3};
  int goldScore = 100;
  int coinScore = 10;
  int stageClearScore = 100;
  float bonusRate = 1;

  static ScoreDesign NewInstance(float bonusRate);

  /// x + trunc(bonusRate * x), computed in float and held at the int range.
  int Bonus(int x) const;
  /// mr::Error "invalid turn quality :" + number for a value outside the four qualities.
  int GetTurnScore(TurnQuality turnQuality) const;
  int GetCoinScore() const;
  /// currGoldCount: gold bars taken so far in the level, this one included.
  int GetGoldScore(int currGoldCount) const;
  /// Paid on taking the last gold bar of the level; maxGoldCount is the design's count.
  int GetGoldClearScore(int maxGoldCount) const;
  int GetStageClearScore() const;
  int GetDiamondScore() const { return 0; }
  int GetBananaScore() const { return 0; }
  /// playingTime in seconds: the faster the level, the more it pays.
  int GetTimeScore(float playingTime) const;
};

}  // namespace mr
