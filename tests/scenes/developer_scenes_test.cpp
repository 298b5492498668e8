// The developer scenes "DriveTest" and "TurnTest" run headless from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/test_support.h"
#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

// Starts with a space so that it can be appended straight to an argument string. The folder is a
// fixed one in the build tree, shared by the runs that use it.
std::string SaveDir() { return " --save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save"; }

TEST(DriveTestScene, TurningByItselfItReportsItsTurnsAndNoErrors) {
  test::GameRun r = RunGameBinary(
      "--headless --scene DriveTest --map DesertMap_03.csv --seconds 30 --seed 5 --autoturn on" + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0") << r.out;
  EXPECT_EQ(summary["caught"], "0");
  // Checked before the conversion, because std::stoi throws on the empty text a missing entry
  // would give.
  ASSERT_TRUE(summary.count("turns")) << r.out;
  EXPECT_GE(std::stoi(summary["turns"]), 5) << r.out;
}

TEST(DriveTestScene, TheSameSeedDrivesTheSameRoute) {
  std::string args =
      "--headless --scene DriveTest --map DesertMap_06.csv --difficulty normal --seconds 20 --seed 11 "
      "--autoturn on --debug" +
      SaveDir();
  test::GameRun a = RunGameBinary(args);
  test::GameRun b = RunGameBinary(args);
  // Gathers the text of each turn message up to the end of its line, leaving out whatever stands
  // before the marker.
  auto turnsOf = [](const std::string& out) {
    std::string lines;
    size_t at = 0;
    while ((at = out.find("DriveTest: turn ", at)) != std::string::npos) {
      // If the last line has no newline, find returns npos and the length becomes huge; substr
      // then simply stops at the end of the text.
      lines += out.substr(at, out.find('\n', at) - at) + "\n";
      // Steps past the start of this match; otherwise find would return the same position forever.
      ++at;
    }
    return lines;
  };
  // Without this, two runs that logged no turns at all would count as the same route.
  EXPECT_FALSE(turnsOf(a.out).empty()) << a.out.substr(0, 2000);
  EXPECT_EQ(turnsOf(a.out), turnsOf(b.out));
}

TEST(DriveTestScene, WithoutTurnRequestsOnlyTheAutomaticTurnsHappen) {
  test::GameRun r = RunGameBinary("--headless --scene DriveTest --seconds 20 --seed 2" + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  // --autoturn is left out, so the count must stay at 0 for the whole 20 s.
  EXPECT_EQ(summary["turns"], "0");
  EXPECT_EQ(summary["errors"], "0");
}

TEST(DriveTestScene, AMapThatCannotBeBuiltEndsTheRunWithAnError) {
  // A data folder whose map is damaged: the scene cannot start, and the run says so.
  test::TempDir data;
  // Copies the whole data folder, so that one map can be damaged while the real data stays
  // untouched.
  std::filesystem::copy(MIRAGE_DATA_DIR, data.path, std::filesystem::copy_options::recursive);
  data.Write("DesertMap_01.csv", "broken\n3,3\n2\n");
  // No --map is given, so the damaged DesertMap_01.csv is the map the scene picks by itself.
  test::GameRun r = RunGameBinary("--headless --scene DriveTest --seconds 2 --data-dir " + data.path + SaveDir());
  EXPECT_NE(r.out.find("cannot build the map DesertMap_01.csv"), std::string::npos) << r.out;
  EXPECT_EQ(SummaryOf(r.out)["errors"], "1");
  // Status 1 marks a run that started and failed, as opposed to the 2 of a refused command line.
  EXPECT_EQ(r.status, 1) << r.out;
}

TEST(DriveTestScene, AWrongAutoTurnValueIsRefusedWithTheUsage) {
  test::GameRun r = RunGameBinary("--headless --scene DriveTest --autoturn sometimes");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("autoturn"), std::string::npos) << r.out;
}

TEST(DriveTestScene, TheHardCarOnExtremeRatesEveryTurnTooLate) {
  test::GameRun r = RunGameBinary(
      "--headless --scene DriveTest --difficulty extreme --map DesertMap_04.csv --seconds 40 --seed 7 --autoturn on" +
      SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0") << r.out;
  EXPECT_GE(std::stoi(summary["turns"]), 8) << r.out;
  // Late turns equal to all turns means none was rated otherwise. The minimum of 8 above keeps
  // this from passing as 0 equal to 0.
  EXPECT_EQ(summary["turns_late"], summary["turns"]) << r.out;
  EXPECT_EQ(summary["turns_perfect"], "0");
  EXPECT_EQ(summary["turns_normal"], "0");
  EXPECT_EQ(summary["turns_early"], "0");
}

TEST(TurnTestScene, RunsWithItsTurnsAndNoErrors) {
  test::GameRun r = RunGameBinary("--headless --scene TurnTest --seconds 6.5 --autoturn on" + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0") << r.out;
  // Turns fall at 1.5, 3, 4.5 and 6 s; the fifth would come at 7.5 s, after the run's 6.5 s.
  EXPECT_EQ(summary["turns"], "4") << "one every 1.5 s";
}

}  // namespace
}  // namespace mr
