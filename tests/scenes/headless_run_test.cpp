// Runs the game binary the way a player or CI would and reads what it prints.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_run.h"

namespace {

using mr::test::GameRun;
using mr::test::RunGameBinary;
using mr::test::SummaryOf;

// Checks what the program promises on its command line: status 0 for a run without errors, 1 for a
// run that counted errors, 2 for arguments it refuses. This folder argument has no leading space,
// so the strings put before it end with one.
std::string SaveDir() { return "--save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save"; }

TEST(HeadlessRunTest, PrintsItsSummaryAfterTheAskedGameTime) {
  GameRun r = RunGameBinary("--headless --seconds 10 --seed 3 " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  ASSERT_TRUE(summary.count("wall_seconds")) << r.out;
  // Ten seconds at 60 frames a second.
  EXPECT_EQ(summary["frames"], "600");
  EXPECT_EQ(summary["game_seconds"], "10.00");
  EXPECT_EQ(summary["errors"], "0");
}

TEST(HeadlessRunTest, SameSeedGivesTheSameRun) {
  auto a = SummaryOf(RunGameBinary("--headless --seconds 6 --seed 9 " + SaveDir()).out);
  auto b = SummaryOf(RunGameBinary("--headless --seconds 6 --seed 9 " + SaveDir()).out);
  // Two runs without a summary line would both give an empty map and pass as equal.
  ASSERT_FALSE(a.empty());
  a.erase("wall_seconds");
  b.erase("wall_seconds");
  EXPECT_EQ(a, b);
}

TEST(HeadlessRunTest, AFrameOverTheWatchdogsLimitIsAnErrorAndFailsTheRun) {
  // Loading a scene takes longer than 0.1 ms, so the limit is sure to be passed. RunGameBinary
  // adds its own 30 s watchdog only when the arguments name none.
  GameRun r = RunGameBinary("--headless --scene DriveTest --seconds 0.1 --watchdog 0.0001 " + SaveDir());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("watchdog: loading the scene DriveTest took "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" over the limit of 0.0001 s; "), std::string::npos) << r.out;
  EXPECT_NE(SummaryOf(r.out)["errors"], "0");
}

TEST(HeadlessRunTest, WrongFlagsPrintTheProblemAndUsageAndExitWithTwo) {
  // Each entry is run on its own, so one refused flag cannot hide that another was accepted.
  for (const char* args : {"--bogus", "--seconds -3", "--seconds abc", "--difficulty impossible", "--size 12",
                           "--police 99", "--at 3", "--watchdog 0", "--watchdog soon"}) {
    GameRun r = RunGameBinary(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args;
  }
  GameRun unknown = RunGameBinary("--headless --seconds 1 --scene Nowhere " + SaveDir());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("unknown scene \"Nowhere\""), std::string::npos);
}

}  // namespace
