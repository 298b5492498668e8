// Mistakes on the command line are refused before anything runs, with status 2, a message a
// player understands and the usage; --help names the scenes and the maps.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;

// Runs the program once per row and checks four things: status 2, the expected message, the usage
// text, and no summary. The message is matched as a substring, so a row needs to give only the
// telling part, as the "--difficulty" row does.
TEST(CommandLine, MistakesAreRefusedWithAClearMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--scene DriveTest --map Atlantis.csv", "no map Atlantis.csv in the data folder"},
      {"--scene DriveTest --map DesertMap_02", "with \".csv\" (DesertMap_02.csv?)"},
      {"--scene MapPreview --map ../../etc/passwd.csv", "leaves the data folder"},
      {"--scene TurnTest --map DesertMap_01.csv", "--map is not read by the scene TurnTest"},
      {"--scene PathFind --police 2", "--police is not read by the scene PathFind"},
      {"--screenshot shot.png --at 5 --seconds 3", "--at 5 is past the end of the run (--seconds 3)"},
      {"--seconds 0", "--seconds: must be above 0, got 0"},
      {"--seconds -2", "--seconds: must be above 0, got -2"},
      {"--scene DriveTest --police x", "--police: not a number: x"},
      {"--scene DriveTest --police 12", "--police: must be between 0 and 8, got 12"},
      {"--seed -1", "--seed: must be a whole number of 0 or more, got -1"},
      {"--scene Atlantis", "unknown scene \"Atlantis\"; the scenes are"},
      {"--difficulty insane", "--difficulty"},
      {"--safe-area 44,0,34", "--safe-area: expected four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, got 44,0,34"},
      {"--safe-area 44,0,34,-1", "--safe-area: expected four whole numbers"},
      {"--safe-area 44,0,34,1.5", "--safe-area: expected four whole numbers"},
  };
  for (const Case& c : cases) {
    test::GameRun r = RunGameBinary(std::string("--headless ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << c.args;
    // A run that does take place prints "summary:", as the next test checks, so its absence shows
    // that the program stopped at the arguments.
    EXPECT_EQ(r.out.find("summary:"), std::string::npos) << c.args << ": nothing may run";
  }
}

// The counterpart of the refused --safe-area rows above: with exactly four whole numbers the run
// goes ahead. Two of the insets are 0, so zero must pass while -1 does not.
TEST(CommandLine, ASafeAreaOfFourInsetsIsTaken) {
  test::GameRun r = RunGameBinary("--headless --seconds 0.5 --safe-area 132,0,102,0");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("summary:"), std::string::npos) << r.out;
}

// Asking for help is not a mistake, so the status is 0 here, unlike the 2 of a refused command
// line.
TEST(CommandLine, HelpListsTheScenesAndTheMaps) {
  test::GameRun r = RunGameBinary("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* name : {"DriveTest", "MapPreview", "PathFind", "TurnTest", "DesertMap_01.csv", "DesertMap_06.csv"}) {
    EXPECT_NE(r.out.find(name), std::string::npos) << name << "\n" << r.out;
  }
  // Ending in .csv is not enough to be listed as a map.
  EXPECT_EQ(r.out.find("LevelEasy.csv"), std::string::npos) << "the tables are not maps";
}

}  // namespace
}  // namespace mr
