/*
 * Checks how bonus rate tables are read, completed and looked up. One parameterised suite parses
 * rows held in memory and compares the whole table and its warnings; a second writes real files
 * and compares the message that stops the load. The remaining tests cover the strict and the
 * lenient lookup and reading by name from the data folder.
 */
#include "game/level_data/bonus_rate_reader.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "game/test_support.h"

namespace mr {
namespace {

struct BonusCase {
  const char* name;
  std::vector<std::string> rows;  // after the header line
  std::map<int, float> rates;     // every entry after loading
  // The complete list in logged order, so an unexpected extra warning also fails the case.
  std::vector<std::string> warnings;
};

// Makes the test framework print the case name instead of the raw bytes of the struct.
void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }

class BonusRateTableTest : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusRateTableTest, ReadsAndFillsTheTable) {
  const BonusCase& c = GetParam();
  std::vector<std::string> lines = {"Level,Stage,BonusPercent,Rate"};
  lines.insert(lines.end(), c.rows.begin(), c.rows.end());
  // Has to exist before the parse to catch its warnings.
  LogCapture log(LogLevel::Warning);
  BonusRate rates = BonusRateReader::ParseBonusRate("b.csv", lines);
  // Equal counts together with the loop below prove that the table holds no level beyond the
  // expected ones.
  ASSERT_EQ(rates.Count(), static_cast<int>(c.rates.size()));
  for (auto [level, rate] : c.rates) {
    ASSERT_TRUE(rates.HasBonusRate(level)) << "level " << level;
    EXPECT_FLOAT_EQ(rates[level], rate) << "level " << level;
  }
  std::vector<std::string> logged;
  for (const auto& line : log.Lines())
    logged.push_back(line.text);
  EXPECT_EQ(logged, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BonusRateTableTest,
    ::testing::Values(
        BonusCase{"Continuous", {"1,a,0%,0", "2,a,50%,0.5", "3,b,,1.25"}, {{1, 0}, {2, 0.5f}, {3, 1.25f}}, {}},
        BonusCase{"GapFilledFromTheLevelBefore",
                  {"1,a,,0.0", "2,a,,0.1", "4,a,,0.3"},
                  {{1, 0}, {2, 0.1f}, {3, 0.1f}, {4, 0.3f}},
                  {"b.csv: Not continuous BONUS RATE 3:"}},
        BonusCase{"GapAboveTheEntryCountIsLeftOpen",
                  {"1,a,,0.0", "2,a,,0.1", "5,a,,0.4"},
                  {{1, 0}, {2, 0.1f}, {3, 0.1f}, {5, 0.4f}},
                  {"b.csv: Not continuous BONUS RATE 3:",
                   "b.csv: level 4 has no bonus rate; played with the rate of level 3"}},
        BonusCase{"RunOfMissingLevelsInheritsInOrder",
                  {"1,a,,0.2", "5,a,,0.6", "6,a,,0.7", "7,a,,0.8"},
                  {{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.6f}, {6, 0.7f}, {7, 0.8f}},
                  {"b.csv: Not continuous BONUS RATE 2:", "b.csv: Not continuous BONUS RATE 3:",
                   "b.csv: Not continuous BONUS RATE 4:"}},
        BonusCase{"LevelZeroFillsLevelOne",
                  {"0,a,,0.05", "2,a,,0.1", "3,a,,0.2"},
                  {{0, 0.05f}, {1, 0.05f}, {2, 0.1f}, {3, 0.2f}},
                  {"b.csv: Not continuous BONUS RATE 1:"}},
        BonusCase{
            "BlanksAroundFieldsAndLinesWithoutARateAreSkipped",
            {" 1 , x , y ,\t0.25 ", "two,a,,0.5", "2,a,,fast", "3,a,", "", "2,a,,0.5", "3,a,,0.75,extra"},
            {{1, 0.25f}, {2, 0.5f}, {3, 0.75f}},
            {"b.csv:3: line skipped, level number \"two\" is not a whole number",
             "b.csv:4: line skipped, rate \"fast\" is not a number", "b.csv:5: line skipped, it has 3 of 4 fields"}}),
    [](const ::testing::TestParamInfo<BonusCase>& info) { return info.param.name; });

struct BonusErrorCase {
  const char* name;
  std::string text;   // "<missing>" for no file
  std::string error;  // "@" stands for the path
};

void PrintTo(const BonusErrorCase& c, std::ostream* os) { *os << c.name; }

class BonusRateErrorTest : public ::testing::TestWithParam<BonusErrorCase> {};

TEST_P(BonusRateErrorTest, StopsTheLoadWithAMessageNamingTheFile) {
  const BonusErrorCase& c = GetParam();
  test::TempDir dir;
  std::string path = dir.File("BonusRate.csv");
  // The file is left unwritten for the missing case, so the path points at nothing.
  if (c.text != "<missing>") dir.Write("BonusRate.csv", c.text);
  std::string expected = c.error;
  // Every error text in the table must hold an "@": without one, find returns npos and replace
  // throws.
  expected.replace(expected.find('@'), 1, path);
  LogCapture log;
  try {
    BonusRateReader::ReadBonusRateFromPath(path);
    // Reached only if the load succeeds; it records the failure and leaves the test.
    FAIL() << "expected: " << expected;
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

// A file needs at least three lines to pass the format check, so a header with one row is refused,
// while three unreadable lines get as far as the complaint about no rates. Levels below 0 do not
// count as rates. A repeated level or a rate outside -1 to 10 stops the whole load, unlike the
// unreadable number above, which costs only its own line.
INSTANTIATE_TEST_SUITE_P(
    Errors, BonusRateErrorTest,
    ::testing::Values(BonusErrorCase{"Missing", "<missing>", "@ not found."},
                      BonusErrorCase{"HeaderOnly", "Level,Stage,BonusPercent,Rate\n", "@ invalid file format."},
                      BonusErrorCase{"TwoLines", "Level,Stage,BonusPercent,Rate\n1,a,,0\n", "@ invalid file format."},
                      BonusErrorCase{"LevelGivenTwice", "h\n1,a,,0\n2,a,,0.1\n2,a,,0.2\n",
                                     "@:4: level 2 has a bonus rate already."},
                      BonusErrorCase{"NoLevelOneAndNoLevelZero", "h\n2,a,,0.1\n3,a,,0.2\n4,a,,0.3\n",
                                     "@: level 1 has no bonus rate and there is no level 0 to take it from."},
                      BonusErrorCase{"NothingReadable", "h\nx\ny\n", "@ has no bonus rates."},
                      BonusErrorCase{"OnlyLevelsBelowZero", "h\n-2,a,,0.1\n-1,a,,0.2\n", "@ has no bonus rates."},
                      BonusErrorCase{"RateFarTooLarge", "h\n1,a,,0\n2,a,,1e30\n",
                                     "@:3: rate 1e30 lies outside the limits of -1 to 10"},
                      BonusErrorCase{"RateBelowMinusOne", "h\n1,a,,-1.5\n2,a,,0\n",
                                     "@:2: rate -1.5 lies outside the limits of -1 to 10"}),
    [](const ::testing::TestParamInfo<BonusErrorCase>& info) { return info.param.name; });

TEST(BonusRateTest, LookupFailsWithoutAnEntryWhilePlayedRateCarriesTheDeepestOn) {
  BonusRate rates;
  rates.SetBonusRate(1, 0);
  rates.SetBonusRate(2, 0.5f);
  rates.SetBonusRate(5, 2);
  try {
    // Level 3 lies between the entries 2 and 5, and the strict lookup does not borrow from either.
    rates.GetBonusRate(3);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no bonus rate for level 3.");
  }
  // The played rate comes from the nearest entry at or below the level: 3 and 4 use the 0.5 of
  // level 2, and everything from 5 on uses 2, however deep.
  const std::pair<int, float> played[] = {{1, 0}, {2, 0.5f}, {3, 0.5f}, {4, 0.5f}, {5, 2}, {6, 2}, {1000000, 2}};
  for (auto [level, rate] : played)
    EXPECT_FLOAT_EQ(rates.GetPlayedBonusRate(level), rate) << level;
  // No entry lies at or below level 0, so there is no rate to carry on.
  EXPECT_THROW(rates.GetPlayedBonusRate(0), Error);
  EXPECT_EQ(rates.LastLevel(), 5);
}

TEST(BonusRateReaderTest, ReadsTheDataFolderFileByName) {
  // Points the data folder at the fixture for as long as root lives, so it must stay in scope
  // during the reads.
  test::DataRoot root(MIRAGE_TEST_FIXTURES "/level_data/missing_hard");
  BonusRate rates = BonusRateReader::ReadBonusRate();
  EXPECT_EQ(rates.Count(), 3);
  EXPECT_FLOAT_EQ(rates[3], 0.2f);
  // A name that climbs out of the data folder ends in an error.
  EXPECT_THROW(BonusRateReader::ReadBonusRate("../bonus_gap.csv"), Error);
}

}  // namespace
}  // namespace mr
