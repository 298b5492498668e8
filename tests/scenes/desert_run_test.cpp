// The level played through the program as a player or a designer runs it: the bot plays level
// after level headless on easy and hard; left alone, the car is caught and the fail dialog stays
// up; a scripted player pauses, plays on, is caught, buys the continue with the rewarded ad and
// the level goes on with the score it had; --level starts a run deeper in; the level screen and
// its fail dialog fit every screen shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/test_support.h"
#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

/// A save folder of the test's own, so a stored difficulty or purse of another run plays no part.
class DesertRunTest : public ::testing::Test {
 protected:
  test::TempDir save;
  test::GameRun Run(const std::string& args) {
    return RunGameBinary("--headless --scene Desert --save-dir " + save.path + " " + args);
  }
};

TEST_F(DesertRunTest, TheBotPlaysLevelAfterLevelOnEasyAndOnHard) {
  for (const char* difficulty : {"easy", "hard"}) {
    SCOPED_TRACE(difficulty);
    test::GameRun r = Run(std::string("--difficulty ") + difficulty + " --autoplay --seconds 300");
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0");
    EXPECT_EQ(summary["difficulty"], difficulty);
    EXPECT_GE(std::atoi(summary["levels_completed"].c_str()), 3) << r.out.substr(r.out.rfind("summary:"));
    // Every turn the bot asks for is a real request, rated as the handling rates it.
    std::string rated = std::string(difficulty) == "easy" ? "turns_perfect" : "turns_normal";
    EXPECT_GT(std::atoi(summary[rated].c_str()), 10);
    EXPECT_EQ(summary["ui_overlaps"], "0");
  }
}

TEST_F(DesertRunTest, LeftAloneTheCarIsCaughtAndTheFailDialogStaysUp) {
  test::GameRun r = Run("--difficulty easy --seconds 60");
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0");
  EXPECT_EQ(summary["caught"], "1");
  EXPECT_EQ(summary["dialog"], "Fail");
  EXPECT_EQ(summary["levels_completed"], "0");
  EXPECT_EQ(summary["continues"], "0");
}

TEST_F(DesertRunTest, PausePlayCaughtAndTheContinueBoughtWithTheRewardedAdGoOnWithTheSameScore) {
  std::string script = save.Write("continue.txt",
                                  "# pause, play on, be caught, continue after the ad\n"
                                  "2 tap Pause\n"
                                  "3 tap Play\n"
                                  "31 tap Continue\n");
  test::GameRun r = Run("--difficulty easy --seconds 45 --input " + script);
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0");
  EXPECT_EQ(summary["caught"], "1");
  EXPECT_EQ(summary["continues"], "1");
  EXPECT_EQ(summary["dialog"], "none");
  EXPECT_EQ(summary["level"], "1");
  // "caught at level 1 after S s of play (game time T), score N" and "continue at level 1 with
  // score N, start ...".
  size_t caught = r.out.find("caught at level 1 after ");
  size_t continued = r.out.find("continue at level 1 with score ");
  ASSERT_NE(caught, std::string::npos) << r.out;
  ASSERT_NE(continued, std::string::npos) << r.out;
  size_t time = r.out.find("(game time ", caught) + 11;
  size_t score = r.out.find("score ", caught) + 6;
  double caughtAt = std::stod(r.out.substr(time));
  int caughtScore = std::stoi(r.out.substr(score));
  int continuedScore = std::stoi(r.out.substr(continued + 31));
  // Caught after the pause (so after 3 s) and before the continue was tapped.
  EXPECT_GT(caughtAt, 3.0);
  EXPECT_LT(caughtAt, 31.0);
  EXPECT_EQ(continuedScore, caughtScore);
  EXPECT_GE(std::atoi(summary["score"].c_str()), caughtScore);
}

TEST_F(DesertRunTest, LevelStartsARunDeeperInAndOnlyTheDesertReadsIt) {
  test::GameRun r = Run("--difficulty normal --level 7 --seconds 2");
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["level"], "7");
  EXPECT_EQ(summary["difficulty"], "normal");
  test::GameRun wrong = RunGameBinary("--headless --scene DriveTest --level 7");
  EXPECT_EQ(wrong.status, 2) << wrong.out;
  EXPECT_NE(wrong.out.find("--level is not read by the scene DriveTest"), std::string::npos) << wrong.out;
  test::GameRun zero = Run("--level 0");
  EXPECT_EQ(zero.status, 2) << zero.out;
  test::GameRun valued = Run("--autoplay yes");
  EXPECT_EQ(valued.status, 2) << valued.out;
}

TEST_F(DesertRunTest, TheLevelScreenAndItsFailDialogFitEveryScreenShape) {
  // Seeds 3, 17 and 10 play DesertMap_05, _04 (the largest mini map) and _06.
  for (const char* size : {"1280x720", "720x1280", "1024x768", "768x1024", "2400x1080", "1080x2400"}) {
    for (const char* seed : {"3", "17", "10"}) {
      SCOPED_TRACE(std::string(size) + " seed " + seed);
      test::GameRun r = Run(std::string("--difficulty easy --seconds 1 --seed ") + seed + " --size " + size);
      ASSERT_EQ(r.status, 0) << r.out;
      auto summary = SummaryOf(r.out);
      EXPECT_EQ(summary["ui_overlaps"], "0") << r.out;
      EXPECT_EQ(summary["ui_offscreen"], "0") << r.out;
    }
    test::GameRun caught = Run(std::string("--difficulty easy --seconds 40 --size ") + size);
    auto summary = SummaryOf(caught.out);
    ASSERT_EQ(summary["dialog"], "Fail") << caught.out;
    EXPECT_EQ(summary["ui_overlaps"], "0") << caught.out;
    EXPECT_EQ(summary["ui_offscreen"], "0") << caught.out;
  }
}

}  // namespace
}  // namespace mr
