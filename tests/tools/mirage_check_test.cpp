// mirage-check, run as a level designer runs it, on the shipped files and on broken fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/run_tool.h"

namespace mr {
namespace {

// Each test builds a command line, runs the tool in a process of its own and compares the exit
// status and the lines of both streams with what it expects. Status 0 means the files loaded, with
// or without warnings, 1 that a file was refused, and 2 that the command line was wrong. Warnings
// and summaries belong on standard output, and the error that refuses a file on standard error.
// Tables of parameters drive the shipped files and the fixtures, so a new file needs a new entry
// and no new test body.
const std::string TOOL = MIRAGE_BINARY_DIR "/tools/mirage-check";
// Ends in a slash so that a file name can follow directly. Messages are expected to begin with the
// path as it was passed, so the same string builds both argument and expected line.
const std::string FIXTURES = MIRAGE_TEST_FIXTURES "/level_data/";
const std::string DATA = MIRAGE_DATA_DIR "/";

using Result = test::ToolResult;

// Fixes the tool, so that tests give the arguments alone. They reach a shell as they stand, which
// is why callers put paths in single quotes.
Result RunTool(const std::string& arguments) { return test::RunTool(TOOL, arguments); }

// The parameter is the tool's command and a file name inside DATA.
class ShippedFileCheckTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ShippedFileCheckTest, LoadsWithoutAWarning) {
  auto [command, file] = GetParam();
  Result r = RunTool(std::string(command) + " '" + DATA + file + "'");
  EXPECT_EQ(r.status, 0);
  // Must stop the test on failure, because the next line reads out[0].
  ASSERT_EQ(r.out.size(), 1u) << "only the summary, no warnings";
  // rfind from position 0 can match at the very start only, so 0 means "starts with" and anything
  // else is npos.
  EXPECT_EQ(r.out[0].rfind(DATA + file + ": ", 0), 0u) << r.out[0];
  EXPECT_TRUE(r.err.empty());
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedFileCheckTest,
                         ::testing::Values(std::make_pair("level", "LevelEasy.csv"),
                                           std::make_pair("level", "LevelNormal.csv"),
                                           std::make_pair("level", "LevelHard.csv"),
                                           std::make_pair("bonus", "BonusRate.csv")));

TEST(MirageCheckTest, LevelSummaryDescribesTheTable) {
  Result r = RunTool("level '" + FIXTURES + "level_one_row.csv'");
  EXPECT_EQ(r.status, 0);
  // The whole line is compared, which also pins the number formats, such as two decimals in the
  // speed offsets, and fails on any extra line.
  EXPECT_EQ(r.out, (std::vector<std::string>{FIXTURES + "level_one_row.csv: 1 levels; police cars 2; speed offsets "
                                                        "-0.50 to 0.50; coins 10; gold bars 2"}));
}

struct BrokenCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string arguments;
  int status;
  std::vector<std::string> out;  // every line; the summary is checked by its start
  std::vector<std::string> err;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenFileCheckTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileCheckTest, PrintsTheLoadersWarningsAndError) {
  const BrokenCase& c = GetParam();
  Result r = RunTool(c.arguments);
  EXPECT_EQ(r.status, c.status);
  // An empty expected list demands silence on standard output. The equal sizes also keep the index
  // below within r.out.
  ASSERT_EQ(r.out.size(), c.out.size());
  for (size_t i = 0; i < c.out.size(); ++i)
    EXPECT_EQ(r.out[i].rfind(c.out[i], 0), 0u) << r.out[i];
  // Errors must match in full, unlike the output lines, which are compared by their start.
  EXPECT_EQ(r.err, c.err);
}

// Warnings alone leave the status at 0, as in BonusGapFilled. BonusWithoutLevelOne expects both
// kinds of message: the gap is reported first, then refused because no earlier level can fill it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenFileCheckTest,
    ::testing::Values(
        BrokenCase{"SkippedRowsAndInvalidCars",
                   "level '" + FIXTURES + "level_warnings.csv'",
                   0,
                   {FIXTURES + "level_warnings.csv:4: car 1: Invalid police car config :0.5:b",
                    FIXTURES + "level_warnings.csv:5: car 1: Invalid police car config :0.5:BF",
                    FIXTURES + "level_warnings.csv:6: row skipped, it has 3 of 12 fields",
                    FIXTURES + "level_warnings.csv: 3 levels; "},
                   {}},
        BrokenCase{"RowWithoutAnyCar",
                   "level '" + FIXTURES + "level_no_car.csv'",
                   1,
                   {},
                   {FIXTURES + "level_no_car.csv:4: NO police car config parsed."}},
        BrokenCase{"HeadersOnly",
                   "level '" + FIXTURES + "level_headers_only.csv'",
                   1,
                   {},
                   {FIXTURES + "level_headers_only.csv invalid file format."}},
        BrokenCase{
            "MissingLevelFile", "level '" + FIXTURES + "absent.csv'", 1, {}, {FIXTURES + "absent.csv not found."}},
        BrokenCase{"BonusGapFilled",
                   "bonus '" + FIXTURES + "bonus_gap.csv'",
                   0,
                   {FIXTURES + "bonus_gap.csv: Not continuous BONUS RATE 3:",
                    FIXTURES + "bonus_gap.csv: 4 levels; bonus rate 0.00 at level 1"},
                   {}},
        BrokenCase{
            "BonusWithoutLevelOne",
            "bonus '" + FIXTURES + "bonus_no_level1.csv'",
            1,
            {FIXTURES + "bonus_no_level1.csv: Not continuous BONUS RATE 1:"},
            {FIXTURES + "bonus_no_level1.csv: level 1 has no bonus rate and there is no level 0 to take it from."}},
        BrokenCase{"BonusLevelTwice",
                   "bonus '" + FIXTURES + "bonus_duplicate.csv'",
                   1,
                   {},
                   {FIXTURES + "bonus_duplicate.csv:4: level 2 has a bonus rate already."}},
        BrokenCase{"BonusHeadersOnly",
                   "bonus '" + FIXTURES + "level_headers_only.csv'",
                   1,
                   {},
                   {FIXTURES + "level_headers_only.csv invalid file format."}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// One good and one bad file give 1, and the good file's summary must still be printed.
TEST(MirageCheckTest, SeveralFilesReportTheWorstStatus) {
  Result r = RunTool("level '" + DATA + "LevelEasy.csv' '" + FIXTURES + "level_no_car.csv'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.err, (std::vector<std::string>{FIXTURES + "level_no_car.csv:4: NO police car config parsed."}));
}

TEST(MirageCheckTest, WrongCommandLinesPrintTheUsage) {
  // In order: no command, a command without a file, an unknown command, and a flag where the
  // command belongs.
  for (const char* arguments : {"", "level", "frobnicate x.csv", "--level x.csv"}) {
    Result r = RunTool(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    ASSERT_FALSE(r.err.empty()) << arguments;
    bool usage = false;
    // The usage may stand on any error line, so other messages can come before it.
    for (const std::string& line : r.err)
      usage = usage || line.rfind("usage: mirage-check", 0) == 0;
    EXPECT_TRUE(usage) << arguments;
    EXPECT_TRUE(r.out.empty()) << arguments;
  }
  // Help that was asked for is a success and goes to standard output, not to the error stream.
  Result help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_FALSE(help.out.empty());
}

}  // namespace
}  // namespace mr
