/*
 * Checks how lines of a level table become level designs: which rows are accepted, skipped or stop
 * the load, and what is logged or thrown. The row suite parses one row at a time in memory, the
 * file suite goes through real files, and the remaining tests cover line numbering, limits and
 * names in the data folder. A failed load throws an Error with the position, while smaller
 * problems are logged and the load goes on.
 */
#include "game/level_data/level_design_loader.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "game/test_support.h"

namespace mr {
namespace {

// Twelve columns: a label, three counts and four pairs of speed and chase letter. The label is not
// used, which is why many rows below just put "x" there.
const char* HEADER =
    "Level,Coins,GoldBars,Safes,Car1Speed,Car1Chase,Car2Speed,Car2Chase,Car3Speed,Car3Chase,Car4Speed,Car4Chase";

std::vector<std::string> Table(std::vector<std::string> rows) {
  std::vector<std::string> lines = {HEADER, "notes"};
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

struct RowCase {
  const char* name;
  std::string row;
  // The cars that should remain, in order, after blank and invalid pairs have been dropped.
  std::vector<PoliceCarConfig> cars;
  int coins, golds, safes;
  /// The invalid-config line expected in the log, or "" for none.
  std::string invalidLine;
};

// Prints the case name on a failure instead of the bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class LevelRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(LevelRowTest, ParsesTheRowAsALevel) {
  const RowCase& c = GetParam();
  LogCapture log;
  std::vector<LevelDesign> designs = LevelDesignLoader::ParseLevelDesigns("t.csv", Table({c.row}));
  // Asserted, not just expected, because the next line takes the first element.
  ASSERT_EQ(designs.size(), 1u);
  const LevelDesign& d = designs[0];
  EXPECT_EQ(d.mission, LevelMission::FindKey_PassEndPoint);
  ASSERT_EQ(d.policeCars(), static_cast<int>(c.cars.size()));
  for (size_t i = 0; i < c.cars.size(); ++i) {
    EXPECT_FLOAT_EQ(d.policeCarConfigs[i].speedOffset, c.cars[i].speedOffset) << "car " << i;
    EXPECT_EQ(d.policeCarConfigs[i].chasingType, c.cars[i].chasingType) << "car " << i;
  }
  // One car keeps a minimum distance of 4, four cars one of 1.
  EXPECT_EQ(d.policeCarMinDistance, 5 - static_cast<int>(c.cars.size()));
  EXPECT_EQ(d.coins, c.coins);
  EXPECT_EQ(d.golds, c.golds);
  EXPECT_EQ(d.safes, c.safes);
  // The table has no column for diamonds or bananas, so they stay at zero for each row.
  EXPECT_EQ(d.diamonds, 0);
  EXPECT_EQ(d.bananas, 0);
  if (c.invalidLine.empty()) {
    // Looks only for the car warning, since a row with unreadable counts logs warnings of another
    // kind and is still a valid case.
    EXPECT_FALSE(log.Contains("Invalid police car config")) << "unexpected warning";
  } else {
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.invalidLine);
  }
}

// Named after the letters in the chase columns: B stands for BehindChasing and F, below, for
// ForecastChasing.
const PoliceCarConfig B(float offset) { return {offset, ChasingType::BehindChasing}; }
const PoliceCarConfig F(float offset) { return {offset, ChasingType::ForecastChasing}; }

// A blank speed means no car and is not reported, even with a letter beside it. A filled speed
// needs a finite number and exactly an upper-case B or F; otherwise that car is dropped with a
// warning and the rest of the row is kept. The car number in the warning is the position of the
// column pair, but accepted cars close up: pairs 3 and 4 alone become cars 0 and 1 of the design.
// Unreadable counts become 0, and fields after the twelfth are ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelRowTest,
    ::testing::Values(
        RowCase{"TwelveFields", "1,10,2,0,0.5,B,,,-0.5,F,,", {B(0.5f), F(-0.5f)}, 10, 2, 0, ""},
        RowCase{"LowerCaseLetter",
                "x,5,1,0,0.5,b,0.25,B,,,,",
                {B(0.25f)},
                5,
                1,
                0,
                "t.csv:3: car 1: Invalid police car config :0.5:b"},
        RowCase{"TwoLetters",
                "x,5,0,0,0.5,BF,,,0.75,F,,",
                {F(0.75f)},
                5,
                0,
                0,
                "t.csv:3: car 1: Invalid police car config :0.5:BF"},
        RowCase{"UnknownLetter",
                "x,5,0,0,0.5,X,-1,B,,,,",
                {B(-1)},
                5,
                0,
                0,
                "t.csv:3: car 1: Invalid police car config :0.5:X"},
        RowCase{"NumberWithoutLetter",
                "x,5,0,0,0.5,,0.1,B,,,,",
                {B(0.1f)},
                5,
                0,
                0,
                "t.csv:3: car 1: Invalid police car config :0.5:"},
        RowCase{"LetterWithBadNumber",
                "x,5,0,0,fast,B,0.1,F,,,,",
                {F(0.1f)},
                5,
                0,
                0,
                "t.csv:3: car 1: Invalid police car config :fast:B"},
        RowCase{"NotANumberIsNoSpeed",
                "x,5,0,0,nan,B,0.1,F,,,,",
                {F(0.1f)},
                5,
                0,
                0,
                "t.csv:3: car 1: Invalid police car config :nan:B"},
        RowCase{"BlankSpeedMeansNoCarEvenWithALetter", "x,1,0,0,0.5,B,  ,F,,,,", {B(0.5f)}, 1, 0, 0, ""},
        RowCase{"GapsStillGiveConsecutiveCars", "x,3,0,0,,,,,-0.25,F,1e-1,B", {F(-0.25f), B(0.1f)}, 3, 0, 0, ""},
        RowCase{"FourCars", "x,8,3,1,0.1,B,0.2,F,0.3,B,-.4,F", {B(0.1f), F(0.2f), B(0.3f), F(-0.4f)}, 8, 3, 1, ""},
        RowCase{"BlanksAroundFields", "x, 12 ,\t3, 0 , 0.5 , B ,,,,,,", {B(0.5f)}, 12, 3, 0, ""},
        RowCase{"UnparsableCountsAreZero", "x,many,,2.5,0.5,B,,,,,,", {B(0.5f)}, 0, 0, 0, ""},
        RowCase{"FieldsAfterTheTwelfthAreIgnored", "x,1,1,1,0.5,B,,,,,,,0.9,F,more", {B(0.5f)}, 1, 1, 1, ""},
        RowCase{"CarriageReturnOfTheWebPathIsTrimmed", "x,4,0,0,,,,,,,0.5,F\r", {F(0.5f)}, 4, 0, 0, ""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST(LevelDesignLoaderTest, RowWithOnlyBlankSpeedsStopsTheLoad) {
  LogCapture log;
  try {
    // The second row has letters, but its speeds are only blanks and tabs, so it yields no car.
    // That stops the whole load, the good first row included.
    LevelDesignLoader::ParseLevelDesigns("t.csv", Table({"ok,1,0,0,0.5,B,,,,,,", "x,10,0,0, ,B,  ,F,\t,,   ,"}));
    FAIL() << "expected an error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "t.csv:4: NO police car config parsed.");
  }
}

TEST(LevelDesignLoaderTest, ShortRowsAndBlankLinesAreSkippedAndHeadersNeverRead) {
  LogCapture log;
  // The header lines look like rows but are never read; accepted rows are numbered in order.
  std::vector<std::string> lines = {"h,1,0,0,9,B,,,,,,",
                                    "h,2,0,0,9,F,,,,,,",
                                    "a,1,0,0,0.5,B,,,,,,",
                                    "",
                                    "just a note",
                                    "b,2,0,0,0.5,F,,,,,,",
                                    "   ",
                                    "c,3,0,0"};
  std::vector<LevelDesign> designs = LevelDesignLoader::ParseLevelDesigns("t.csv", lines);
  // Of the eight lines only the third and the sixth are accepted; the designs follow each other
  // without gaps for the skipped lines.
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_EQ(designs[0].coins, 1);
  EXPECT_EQ(designs[1].coins, 2);
  // Rows with text but too few fields are reported; blank lines only in the debug log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains("t.csv:5: row skipped, it has 1 of 12 fields"));
  EXPECT_TRUE(log.Contains("t.csv:8: row skipped, it has 4 of 12 fields"));
}

TEST(LevelDesignLoaderTest, ReadsTheWebRequestSplitOfACrLfFile) {
  std::string text = std::string(HEADER) + "\r\nnotes\r\nl1,10,2,0,0.5,B,,,-0.5,F,,\r\nl2,7,0,0,,,1,B,,,,\r\n";
  // Splitting at line feeds leaves a carriage return at the end of each line. In these rows it
  // lands in the twelfth field, which must still read as blank.
  std::vector<LevelDesign> designs = LevelDesignLoader::ParseLevelDesigns("t.csv", SplitAtLineFeeds(text));
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_EQ(designs[0].policeCars(), 2);
  EXPECT_EQ(designs[0].policeCarConfigs[1].chasingType, ChasingType::ForecastChasing);
  // The first pair is blank, so the only car comes from the second.
  EXPECT_EQ(designs[1].policeCars(), 1);
}

struct FileCase {
  const char* name;
  std::string text;   // nullptr-like: "<missing>" means no file
  std::string error;  // "" for a file that loads; "@" stands for the file's path
  // Compared only when the file loads, so the error cases leave it at 0.
  size_t levels;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LevelFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(LevelFileTest, LoadsOrFailsWithTheGamesMessage) {
  const FileCase& c = GetParam();
  test::TempDir dir;
  std::string path = dir.File("table.csv");
  // The missing case writes nothing, so the load meets a path without a file.
  if (c.text != "<missing>") dir.Write("table.csv", c.text);
  LogCapture log;
  std::string expected = c.error;
  // Cases that load have no "@" to replace, so the search result is tested first.
  if (size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path);
  try {
    std::vector<LevelDesign> designs = LevelDesignLoader::LoadLevelDesignsFromPath(path);
    // Catches a load that succeeded where an error was expected; the handler below catches the
    // reverse, since no message equals an empty expectation.
    EXPECT_EQ(expected, "") << "loaded, but expected: " << expected;
    EXPECT_EQ(designs.size(), c.levels);
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

// Two header lines and one more line are the least a file may have. A final line feed does not add
// a line, so "h\nh\n" is still too short, and with or without it the third case gives one level. A
// file of the right length whose only other line is a note passes that check and fails later for
// having no level rows.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelFileTest,
    ::testing::Values(FileCase{"Missing", "<missing>", "@ not found.", 0},
                      FileCase{"Empty", "", "@ invalid file format.", 0},
                      FileCase{"TwoLines", "h\nh\n", "@ invalid file format.", 0},
                      FileCase{"ThreeLinesLoadOneLevel", "h\nh\nl,1,0,0,0.5,B,,,,,,", "", 1},
                      FileCase{"ThreeLinesWithFinalLineFeed", "h\nh\nl,1,0,0,0.5,B,,,,,,\n", "", 1},
                      FileCase{"NoLevelRow", "h\nh\nonly a note\n\n", "@ has no level rows.", 0},
                      FileCase{"CrLfFile", "h\r\nh\r\nl,1,0,0,0.5,B,,,,,,\r\nm,1,0,0,0.5,F,,,,,,\r\n", "", 2}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST(LevelDesignLoaderTest, DoubtfulCountsAreKeptAsTheRulesReadThemWithAWarning) {
  LogCapture log(LogLevel::Warning);
  // A count that is not a whole number is read as 0, and that includes "1e3" and a number too
  // large for an int. A negative count is a whole number and is kept as it stands, with a warning.
  std::vector<LevelDesign> designs = LevelDesignLoader::ParseLevelDesigns(
      "t.csv", Table({"a,lots,-2,1e3,0.5,B,,,,,,", "b,99999999999,0,0,0.5,B,,,,,,", "c,, 3 ,,0.5,B,,,,,,"}));
  ASSERT_EQ(designs.size(), 3u);
  EXPECT_EQ(designs[0].coins, 0);
  EXPECT_EQ(designs[0].golds, -2);
  EXPECT_EQ(designs[0].safes, 0);
  EXPECT_EQ(designs[1].coins, 0);
  EXPECT_EQ(designs[2].golds, 3);
  std::vector<std::string> logged;
  for (const auto& line : log.Lines())
    logged.push_back(line.text);
  // Warnings come row by row and, within a row, in column order.
  EXPECT_EQ(logged, (std::vector<std::string>{"t.csv:3: coins \"lots\" is not a whole number; read as 0",
                                              "t.csv:3: gold bars -2 is below 0",
                                              "t.csv:3: safes \"1e3\" is not a whole number; read as 0",
                                              "t.csv:4: coins \"99999999999\" is not a whole number; read as 0"}))
      << "blank counts are 0 without a word";
}

// Going over a limit stops the load, unlike the doubtful counts above. 2147483647 still fits an
// int, so it is refused as too many gold bars and not read as 0. The long line is 2 + 70000 + 16 =
// 70018 bytes and is refused for its length before its count is looked at.
TEST(LevelDesignLoaderTest, WhatARowMayAskForIsLimited) {
  struct Case {
    std::string row, error;
  } cases[] = {
      {"x,1,0,0,-1e38,B,,,,,,", "t.csv:3: car 1: speed offset -1e38 lies outside the limits of -2.5 to 10"},
      {"x,1,0,0,0.5,B,,,10.5,F,,", "t.csv:3: car 3: speed offset 10.5 lies outside the limits of -2.5 to 10"},
      {"x,1,0,0,0.5,B,-2.51,F,,,,", "t.csv:3: car 2: speed offset -2.51 lies outside the limits of -2.5 to 10"},
      {"x,501,0,0,0.5,B,,,,,,", "t.csv:3: coins 501 is over the limit of 500"},
      {"x,1,2147483647,0,0.5,B,,,,,,", "t.csv:3: gold bars 2147483647 is over the limit of 50"},
      {"x,1,0,51,0.5,B,,,,,,", "t.csv:3: safes 51 is over the limit of 50"},
      {"x," + std::string(70000, '1') + ",0,0,0.5,B,,,,,,",
       "t.csv:3: the line is 70018 bytes long, over the limit of 65536 bytes"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    try {
      LevelDesignLoader::ParseLevelDesigns("t.csv", Table({c.row}));
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << c.error;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
  // The limits themselves are allowed.
  EXPECT_EQ(LevelDesignLoader::ParseLevelDesigns("t.csv", Table({"x,500,50,50,-2.5,B,10,F,,,,"})).size(), 1u);
  std::vector<std::string> rows(1001, "x,1,0,0,0.5,B,,,,,,");
  try {
    LevelDesignLoader::ParseLevelDesigns("t.csv", Table(rows));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "t.csv:1003: the table has more than 1000 rows, over the limit");
  }
  // Leaves exactly 1000 rows, the largest table that loads.
  rows.pop_back();
  EXPECT_EQ(LevelDesignLoader::ParseLevelDesigns("t.csv", Table(rows)).size(), 1000u);
}

TEST(LevelDesignLoaderTest, ReadsANameInTheDataFolderButNoNameThatLeavesIt) {
  // Makes the fixture folder the data folder until the end of the test.
  test::DataRoot root(MIRAGE_TEST_FIXTURES "/level_data");
  EXPECT_EQ(LevelDesignLoader::LoadLevelDesigns("level_one_row.csv").size(), 1u);
  try {
    LevelDesignLoader::LoadLevelDesigns("absent.csv");
    FAIL() << "expected an error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), DataFolder::PathOf("absent.csv") + " not found.");
  }
  // This name leads back to the file that was just read, so it is refused for leaving the folder
  // and not because nothing is there. The same goes for the full path on the next line.
  EXPECT_THROW(LevelDesignLoader::LoadLevelDesigns("../level_data/level_one_row.csv"), Error);
  EXPECT_THROW(LevelDesignLoader::LoadLevelDesigns(MIRAGE_TEST_FIXTURES "/level_data/level_one_row.csv"), Error);
}

TEST(LevelDesignLoaderTest, PoliceCarPairOnItsOwn) {
  LogCapture log;
  // Calls the pair parser directly; blanks around the letter are trimmed before it is compared.
  auto car = LevelDesignLoader::GetPoliceCarConfig("-0.75", " F ");
  ASSERT_TRUE(car.has_value());
  EXPECT_FLOAT_EQ(car->speedOffset, -0.75f);
  EXPECT_EQ(car->chasingType, ChasingType::ForecastChasing);
  // A blank speed gives no car and no warning, which the count of 0 confirms before the invalid
  // pair is tried.
  EXPECT_FALSE(LevelDesignLoader::GetPoliceCarConfig("", "B").has_value());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  // Hexadecimal is not accepted as a speed, although the C library's own number parsing would read
  // it as 1.
  EXPECT_FALSE(LevelDesignLoader::GetPoliceCarConfig("0x1", "B").has_value());
  EXPECT_TRUE(log.Contains("Invalid police car config :0x1:B"));
}

}  // namespace
}  // namespace mr
