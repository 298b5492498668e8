/*
 * Runs a table of named cases through one parameterized test, each case giving a bonus rate, a
 * score call and the int it must pay. Small helpers wrap the score methods so that calls with
 * different arguments share one signature. Separate tests cover the default rate, the kinds that
 * score zero and the error for an unknown turn quality.
 */
#include "game/level_data/score_design.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/error.h"

namespace mr {
namespace {

struct ScoreCase {
  // Becomes the suffix of the generated test name, so it must be unique within the table and use
  // only characters valid there.
  const char* name;
  float rate;
  std::function<int(const ScoreDesign&)> score;
  int expected;
};

// GoogleTest finds this through the namespace of ScoreCase and shows the name in place of the
// object's raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreDesignTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreDesignTest, PaysTheBonusScaledValue) {
  const ScoreCase& c = GetParam();
  EXPECT_EQ(c.score(ScoreDesign::NewInstance(c.rate)), c.expected);
}

// The quality is captured by value because the lambda is called after this function's parameter is
// gone.
auto Turn(TurnQuality q) {
  return [q](const ScoreDesign& s) { return s.GetTurnScore(q); };
}
int Coin(const ScoreDesign& s) { return s.GetCoinScore(); }
auto Gold(int n) {
  return [n](const ScoreDesign& s) { return s.GetGoldScore(n); };
}
auto GoldClear(int m) {
  return [m](const ScoreDesign& s) { return s.GetGoldClearScore(m); };
}
int StageClear(const ScoreDesign& s) { return s.GetStageClearScore(); }
auto Time(float t) {
  return [t](const ScoreDesign& s) { return s.GetTimeScore(t); };
}

// The bonus is cut to an int before the base is added: a normal turn at -0.25 is 7 + int(-1.75) =
// 6, where cutting the whole 5.25 would pay 5. The gold clear values fit 100 times the square of
// the count: 400 for 2, and 900 for 3, which half a bonus raises to 1350. The lower int limit
// applies to the sum, since limiting only the bonus would leave a coin at INT_MIN + 10.
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreDesignTest,
    ::testing::Values(
        // A rate of 0.5.
        ScoreCase{"HalfPerfectTurn", 0.5f, Turn(TurnQuality::Perfect), 15},
        ScoreCase{"HalfNormalTurn", 0.5f, Turn(TurnQuality::Normal), 10},
        ScoreCase{"HalfTooLateTurn", 0.5f, Turn(TurnQuality::TooLate), 4},
        ScoreCase{"HalfTooEarlyTurn", 0.5f, Turn(TurnQuality::TooEarly), 4}, ScoreCase{"HalfCoin", 0.5f, Coin, 15},
        ScoreCase{"HalfFirstGold", 0.5f, Gold(1), 150}, ScoreCase{"HalfSecondGold", 0.5f, Gold(2), 300},
        ScoreCase{"HalfGoldClearOfThree", 0.5f, GoldClear(3), 1350}, ScoreCase{"HalfStageClear", 0.5f, StageClear, 150},
        ScoreCase{"HalfFastTime", 0.5f, Time(42), 1500},
        // A rate of 0 pays the base values.
        ScoreCase{"ZeroPerfectTurn", 0, Turn(TurnQuality::Perfect), 10},
        ScoreCase{"ZeroNormalTurn", 0, Turn(TurnQuality::Normal), 7},
        ScoreCase{"ZeroTooLateTurn", 0, Turn(TurnQuality::TooLate), 3},
        ScoreCase{"ZeroTooEarlyTurn", 0, Turn(TurnQuality::TooEarly), 3}, ScoreCase{"ZeroCoin", 0, Coin, 10},
        ScoreCase{"ZeroFirstGold", 0, Gold(1), 100}, ScoreCase{"ZeroThirdGold", 0, Gold(3), 300},
        ScoreCase{"ZeroGoldClearOfTwo", 0, GoldClear(2), 400},
        // Negative rates truncate towards zero.
        ScoreCase{"QuarterOffNormalTurn", -0.25f, Turn(TurnQuality::Normal), 6},
        ScoreCase{"QuarterOffPerfectTurn", -0.25f, Turn(TurnQuality::Perfect), 8},
        ScoreCase{"QuarterOffTooLateTurn", -0.25f, Turn(TurnQuality::TooLate), 3},
        ScoreCase{"QuarterOffCoin", -0.25f, Coin, 8},
        // The product is a float: 0.7f * 10 rounds to exactly 7 before it is truncated.
        ScoreCase{"FloatProductCoin", 0.7f, Coin, 17}, ScoreCase{"DefaultRateDoubles", 1, Coin, 20},
        // Time bands, at their edges.
        ScoreCase{"ExactlySixtySeconds", 0, Time(60.0f), 1000}, ScoreCase{"JustAfterSixty", 0, Time(60.001f), 500},
        ScoreCase{"ExactlyTwoMinutes", 0, Time(120.0f), 500}, ScoreCase{"JustAfterTwoMinutes", 0, Time(120.01f), 250},
        ScoreCase{"ExactlyThreeMinutes", 0, Time(180.0f), 250}, ScoreCase{"AfterThreeMinutes", 0, Time(600.0f), 125},
        // A rate nobody should ship still pays a defined number.
        ScoreCase{"HugeRateHoldsAtIntMax", 1e30f, Coin, INT_MAX},
        ScoreCase{"HugeNegativeRateHoldsAtIntMin", -1e30f, Coin, INT_MIN}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST(ScoreDesignConstantsTest, DefaultsAndZeroScores) {
  ScoreDesign s;
  EXPECT_FLOAT_EQ(s.bonusRate, 1.0f);
  EXPECT_EQ(s.GetDiamondScore(), 0);
  EXPECT_EQ(s.GetBananaScore(), 0);
  EXPECT_FLOAT_EQ(ScoreDesign::NewInstance(0.25f).bonusRate, 0.25f);
}

TEST(ScoreDesignConstantsTest, UnknownTurnQualityIsAnError) {
  ScoreDesign s;
  try {
    // The cast forms a value outside the four qualities used above, and the message must include
    // its number.
    s.GetTurnScore(static_cast<TurnQuality>(4));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid turn quality :4");
  }
}

}  // namespace
}  // namespace mr
