/*
 * Checks what one level's configuration derives from its difficulty preset and design, how it
 * scores what the player does and how it measures playing time. The helpers build configurations
 * in memory, so no table is read. Scores collect in the level's own performance until
 * MergePerformance adds them to the run's totals. The time tests step an engine, because the
 * playing clock follows game time.
 */
#include "game/level_data/level_config.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/time.h"

namespace mr {
namespace {

LevelDesign Design(std::vector<PoliceCarConfig> cars, int coins, int golds) {
  LevelDesign d;
  d.policeCarConfigs = std::move(cars);
  // Follows the rule of the loaded tables, 5 minus the number of cars, so two cars give 3. It
  // counts the configurations and must come after they are moved in.
  d.policeCarMinDistance = 5 - d.policeCars();
  d.coins = coins;
  d.golds = golds;
  return d;
}

// Level 3 on Normal with two cars at offsets 0.5 and -0.5, ten coins and a best record of 500; the
// tests below rely on these values.
LevelConfig Config(float rate, int golds = 2, std::shared_ptr<LevelPerformance> run = nullptr) {
  return LevelConfig(LevelDifficulty::Normal(),
                     Design({{0.5f, ChasingType::BehindChasing}, {-0.5f, ChasingType::ForecastChasing}}, 10, golds), 3,
                     std::move(run), 500, ScoreDesign::NewInstance(rate), false);
}

TEST(LevelConfigTest, ReadsThePresetAndTheDesign) {
  LevelConfig c = Config(0.5f);
  EXPECT_EQ(c.gameDifficulty(), GameDifficulty::Normal);
  EXPECT_FLOAT_EQ(c.playerCarSpeed(), 4);
  EXPECT_EQ(c.policeCars(), 2);
  EXPECT_EQ(c.policeCarMinDistance(), 3);
  EXPECT_EQ(c.layoutCoins(), 10);
  EXPECT_EQ(c.layoutGolds(), 2);
  EXPECT_EQ(c.layoutDiamonds(), 0);
  EXPECT_EQ(c.layoutBananas(), 0);
  EXPECT_FLOAT_EQ(c.bonusRate(), 0.5f);
  // The preset's speed plus the car's offset: 4 + 0.5, and 4 - 0.5 for the second car.
  EXPECT_FLOAT_EQ(c.GetPoliceCarSpeed(0), 4.5f);
  EXPECT_FLOAT_EQ(c.GetPoliceCarSpeed(1), 3.5f);
  EXPECT_EQ(c.GetChasingType(1), ChasingType::ForecastChasing);
  EXPECT_FLOAT_EQ(c.minPoliceCarSpeed(), 3.5f);
  EXPECT_EQ(c.bestRecord, 500);
  EXPECT_FALSE(c.continueConsumed);
  EXPECT_FALSE(c.bestRecordUpdated);
  // No run was passed in, yet the configuration has totals of its own, starting at zero, so
  // callers need not test for null.
  ASSERT_TRUE(c.cumulativePerformance);
  EXPECT_EQ(c.cumulativePerformance->score, 0);
}

TEST(LevelConfigTest, SlowestOffsetAboveOneHundredCountsAsOneHundred) {
  LevelConfig c(LevelDifficulty::Easy(),
                Design({{150, ChasingType::BehindChasing}, {120, ChasingType::BehindChasing}}, 0, 0), 1, nullptr, 0,
                ScoreDesign::NewInstance(0), false);
  // The slowest offset is 120, which is held at 100, and Easy adds 3. The limit applies only to
  // this minimum: the first car itself still runs at 3 + 150.
  EXPECT_FLOAT_EQ(c.minPoliceCarSpeed(), 103);
  EXPECT_FLOAT_EQ(c.GetPoliceCarSpeed(0), 153);
}

TEST(LevelConfigTest, PoliceCarOutsideTheDesignIsAnError) {
  LevelConfig c = Config(0);
  // The design has cars 0 and 1, so 2 is the first number past the end.
  for (int n : {-1, 2, 7}) {
    try {
      c.GetPoliceCarSpeed(n);
      FAIL() << n;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "invalid police car no :" + std::to_string(n));
    }
    EXPECT_THROW(c.GetChasingType(n), Error);
  }
}

TEST(LevelConfigTest, GoldBarsPayTheirScoreAndTheLastOneTheClearScore) {
  LevelConfig c = Config(0.5f, 2);
  ScoreDesign s = ScoreDesign::NewInstance(0.5f);
  int first = c.ObtainGold();
  EXPECT_EQ(first, s.Bonus(100));
  int second = c.ObtainGold();
  // The second bar is the last of the two, so it also pays the clear score. At a rate of 0.5 its
  // 200 become 300; twice that is 600, which with the bonus becomes 900, making 1200 in all.
  EXPECT_EQ(second, s.Bonus(200) + s.Bonus(2 * s.Bonus(200)));
  EXPECT_EQ(second, 300 + 900);
  EXPECT_EQ(c.GetPerformance().golds, 2);
  EXPECT_EQ(c.GetPerformance().coins, 20);  // ten coins a bar
  EXPECT_EQ(c.GetPerformance().score, first + second);
}

TEST(LevelConfigTest, TurnsCoinsAndOtherItemsCount) {
  LevelConfig c = Config(0);
  EXPECT_EQ(c.Turned(TurnQuality::Perfect), 10);
  EXPECT_EQ(c.Turned(TurnQuality::TooEarly), 3);
  EXPECT_EQ(c.Turned(TurnQuality::TooEarly), 3);
  EXPECT_EQ(c.ObtainCoin(), 10);
  EXPECT_EQ(c.ObtainDiamonds(), 0);
  EXPECT_EQ(c.ObtainBanana(), 0);
  const LevelPerformance& p = c.GetPerformance();
  EXPECT_EQ(p.turns, 3);
  EXPECT_EQ(p.turnQualities[0], 1);
  EXPECT_EQ(p.turnQualities[1], 0);
  // The counts are indexed by quality: Perfect is entry 0 and TooEarly entry 3.
  EXPECT_EQ(p.turnQualities[3], 2);
  EXPECT_EQ(p.coins, 1);
  EXPECT_EQ(p.diamonds, 1);
  EXPECT_EQ(p.bananas, 1);
  // 10 for the perfect turn, 3 for each early one and 10 for the coin; diamonds and bananas are
  // counted but pay nothing.
  EXPECT_EQ(p.score, 26);
  EXPECT_THROW(c.Turned(static_cast<TurnQuality>(9)), Error);
  EXPECT_EQ(p.turns, 3);  // a rejected turn counts nothing
}

TEST(LevelConfigTest, RunTotalsAddTheFinishedLevels) {
  auto run = std::make_shared<LevelPerformance>();
  run->coins = 40;
  run->score = 1000;
  run->diamonds = 2;
  run->bananas = 1;
  LevelConfig c = Config(0, 2, run);
  c.ObtainCoin();
  c.ObtainDiamonds();
  // The counters show the run and the current level together, 40 + 1, before anything is merged.
  EXPECT_EQ(c.coinCount(), 41);
  EXPECT_EQ(c.diamondCount(), 3);
  EXPECT_EQ(c.bananaCount(), 1);
  EXPECT_EQ(c.score(), 1010);
  // Writes the level's results into the shared run object, so every holder of that pointer sees
  // them.
  c.MergePerformance();
  EXPECT_EQ(run->coins, 41);
  EXPECT_EQ(run->score, 1010);
  EXPECT_EQ(c.cumulativePerformance, run);
}

TEST(LevelPerformanceTest, MergeAddsEverythingButThePlayTime) {
  LevelPerformance total;
  total.turns = 1;
  total.turnQualities = {1, 2, 3, 4};
  total.golds = 1;
  total.coins = 5;
  total.diamonds = 1;
  total.bananas = 2;
  total.playingTime = 30;
  total.score = 100;
  LevelPerformance level;
  level.turns = 4;
  level.turnQualities = {4, 3, 2, 1};
  level.golds = 2;
  level.coins = 7;
  level.diamonds = 3;
  level.bananas = 1;
  level.playingTime = 55;
  // Added to the 100 already there, this would overflow an int.
  level.score = INT_MAX;
  total.MergePerformance(level);
  EXPECT_EQ(total.turns, 5);
  EXPECT_EQ(total.turnQualities, (std::array<int, 4>{5, 5, 5, 5}));
  EXPECT_EQ(total.golds, 3);
  EXPECT_EQ(total.coins, 12);
  EXPECT_EQ(total.diamonds, 4);
  EXPECT_EQ(total.bananas, 3);
  // Stays at the total's own 30 and does not become 85.
  EXPECT_FLOAT_EQ(total.playingTime, 30);
  EXPECT_EQ(total.score, INT_MAX);  // held, not wrapped round to a negative score
}

/// Steps a headless engine in quarter seconds, which add up exactly.
class LevelTimeTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 0.25f;
  void Run(float seconds) {
    // Adding a half before the cast rounds to the nearest number of steps, so 65.25 seconds are
    // 261 frames.
    for (int i = 0; i < static_cast<int>(seconds / STEP + 0.5f); ++i) engine.RunFrame(STEP);
  }
  Engine engine;
};

TEST_F(LevelTimeTest, SixtySecondsEarnTheFastTimeScoreAndAMomentLaterDoesNot) {
  // Moves the clock off zero, so a playing time that forgot to subtract its start would show.
  Run(1);
  LevelConfig fast = Config(0);
  LevelConfig slower = Config(0);
  fast.StartPlayingTime();
  slower.StartPlayingTime();
  Run(60);
  // Exactly 60 seconds still counts as fast: 100 for the end point and 1000 for the time.
  int fastPoints = fast.LevelCompleted();
  EXPECT_FLOAT_EQ(fast.GetPerformance().playingTime, 60.0f);
  EXPECT_EQ(fastPoints, 100 + 1000);
  Run(STEP);
  // A quarter of a second more drops the time score to 500.
  EXPECT_EQ(slower.LevelCompleted(), 100 + 500);
  EXPECT_TRUE(slower.levelCompleted);
  EXPECT_EQ(slower.LevelCompleted(), 0) << "the end point pays once";
  EXPECT_EQ(slower.GetPerformance().score, 600);
}

TEST_F(LevelTimeTest, PausedTimeIsNotPlayTime) {
  LevelConfig c = Config(0);
  Run(2);
  c.StartPlayingTime();
  Run(5);
  c.PauseTime();
  Run(10);
  // Started at 2 and paused at 7, the clock reads 5 although game time has reached 17.
  EXPECT_FLOAT_EQ(c.GetPlayingTime(), 5) << "the clock stands while paused";
  c.PauseTime();  // a second pause keeps the first moment
  Run(1);
  c.ResumeTime();
  c.ResumeTime();  // not paused any more: nothing to leave out
  Run(5);
  float wall = Time::GameTime() - 2;
  EXPECT_FLOAT_EQ(wall, 21);
  // The pause ran from 7 to 18, so 11 of the 21 seconds are left out. Had the second pause moved
  // the start to 17, only one second would be left out and this would read 20.
  EXPECT_FLOAT_EQ(c.GetPlayingTime(), 10);
  c.LevelCompleted();
  EXPECT_FLOAT_EQ(c.GetPerformance().playingTime, 10);
  EXPECT_EQ(c.GetPlayingTimeString(), "00:10:00");
}

TEST_F(LevelTimeTest, PlayingTimeStringFollowsTheClock) {
  LevelConfig c = Config(0);
  c.StartPlayingTime();
  Run(65.25f);
  EXPECT_EQ(c.GetPlayingTimeString(), "01:05:25");
}

TEST(PlayingTimeStringTest, MinutesSecondsHundredths) {
  // The fraction is given in hundredths, so 65 and a third seconds read 01:05:33. Minutes run on
  // past 59 without an hours field, and a negative time reads as zero.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "00:00:00"},     {65.0f + 1.0f / 3.0f, "01:05:33"},
      {59.99f, "00:59:99"},   {3599.5f, "59:59:50"},
      {6000.0f, "100:00:00"}, {-3.0f, "00:00:00"},
      {125.5f, "02:05:50"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(LevelConfig::FormatPlayingTime(seconds), text) << seconds;
}

}  // namespace
}  // namespace mr
