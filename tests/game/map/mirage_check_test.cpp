// The map check tool, run as a level designer runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "map_test_support.h"

namespace mr {
namespace {

// The status stays -1 when the tool could not be started or did not exit normally, a value that
// none of the tests expects.
struct ToolResult {
  int status = -1;
  std::string output;
};

// The command goes through the shell, so spaces separate arguments and paths must not contain any.
// Errors are merged into the same stream as normal output, which lets the tests search a single
// string for both.
ToolResult RunCheck(const std::string& arguments) {
  std::string command = std::string(MIRAGE_BINARY_DIR) + "/tools/mirage-check " + arguments + " 2>&1";
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  // The pipe is read to its end before pclose waits for the process; otherwise a tool with much to
  // print could block on a full pipe and never exit.
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  int status = pclose(pipe);
  // pclose returns an encoded wait status, not the exit code, so it has to be unpacked before it
  // can be compared with 0, 1 or 2.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Fixture(const std::string& name) { return std::string(MIRAGE_TEST_FIXTURES) + "/maps/" + name; }

// All maps go into one run, so the exit code covers them together, and the search for each name
// with ": ok: " shows which one is missing.
TEST(MirageCheckTest, EveryShippedMapPasses) {
  std::string files;
  for (const std::string& name : test::ShippedMapFiles())
    files += " " + std::string(MIRAGE_DATA_DIR) + "/" + name;
  ToolResult r = RunCheck("map" + files);
  EXPECT_EQ(0, r.status) << r.output;
  for (const std::string& name : test::ShippedMapFiles()) {
    EXPECT_NE(std::string::npos, r.output.find(name + ": ok: ")) << r.output;
  }
}

struct FixtureCase {
  std::string file;
  int status;
  std::vector<std::string> lines;  // each must appear in the output
};

// The first two cases are maps that pass: skipped start point fields only cause warnings and leave
// the status at 0. The others must end with 1.
TEST(MirageCheckTest, BrokenMapsAreReportedWithTheirCellOrLine) {
  // Expected texts are substrings, found in any order. In start_too_close.csv the car at (5, 3)
  // heads Back, toward higher rows, so the cells behind it are (5, 2), then (5, 1), where the
  // straight road already ends.
  const FixtureCase cases[] = {
      {"valid_small.csv", 0, {": ok: 11 x 11 cells of 2 units, 1 start point, 39 road cells (6 turning points)"}},
      {"skipped_fields.csv",
       0,
       {"skipped_fields.csv:4: warning: start point field \"StartPoint:1x3\" does not have three parts; skipped (field "
        "2)",
        "skipped_fields.csv:4: warning: field \"Begin:2x2:Back\" is not a StartPoint; skipped (field 3)",
        "skipped_fields.csv: ok: "}},
      {"bad_turning_point.csv",
       1,
       {"bad_turning_point.csv:20: error: turning point (5, 1): invalid turning point data:Tp:Back:Left:Right\n"}},
      {"short_row.csv", 1, {"short_row.csv:11: error: invalid split data length : 9 : Wall:2x2:Right,Road:2x2,"}},
      {"unwalled.csv", 1, {"unwalled.csv: cell (3, 0): the border is not walled here"}},
      {"missing_turning_point.csv",
       1,
       {"cell (5, 9): the road turns or branches here (Forward:Left:Right) but has no turning point"}},
      {"wrong_turning_point.csv", 1, {"cell (1, 1): the turning point lists Back but the open exits are Back:Right"}},
      {"start_too_close.csv",
       1,
       {"cell (5, 3): the start point heading Back needs 4 cells of straight road behind it for the police cars; (5, "
        "1) is not"}},
      {"dead_end.csv",
       1,
       {"cell (2, 4): dead end: a car that gets here cannot drive on",
        "cell (2, 4): open sand beside the road on its Back side"}},
      {"odd_block_size.csv",
       1,
       {"cell (2, 2): block size 3x2 is not a whole number of cells", "error: no blockHolder found.:Block(3x2)"}},
      {"block_over_road.csv", 1, {"cell (5, 2): this cell has its own block but lies under the block at (2, 2)"}},
      {"unknown_decoration.csv", 1, {"unknown_decoration.csv: error: no decoration template found.:Cactsu"}},
  };
  for (const auto& c : cases) {
    ToolResult r = RunCheck("map " + Fixture(c.file));
    EXPECT_EQ(c.status, r.status) << c.file << "\n" << r.output;
    for (const std::string& line : c.lines)
      EXPECT_NE(std::string::npos, r.output.find(line)) << c.file << "\n" << r.output;
    // A map with errors must not also be reported as ok; the status alone would not reveal that.
    if (c.status != 0) {
      EXPECT_EQ(std::string::npos, r.output.find(": ok: ")) << c.file;
    }
  }
}

// The missing file is named first on purpose: the valid one after it is reported only if the tool
// carries on after a failure, and the overall status must still be 1.
TEST(MirageCheckTest, AMissingFileFailsAndTheOthersAreStillChecked) {
  ToolResult r = RunCheck("map " + Fixture("nowhere.csv") + " " + Fixture("valid_small.csv"));
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.output.find(Fixture("nowhere.csv") + ": error: " + Fixture("nowhere.csv") + " not found."));
  EXPECT_NE(std::string::npos, r.output.find("valid_small.csv: ok: "));
}

// Covers no command, a command without files and an unknown command. Status 2 keeps a wrong call
// apart from a map that failed its check, which gives 1.
TEST(MirageCheckTest, AWrongCallPrintsTheUsage) {
  for (const char* args : {"", "map", "maps x.csv"}) {
    ToolResult r = RunCheck(args);
    EXPECT_EQ(2, r.status) << args;
    EXPECT_NE(std::string::npos, r.output.find("usage: mirage-check COMMAND FILE...")) << args;
    EXPECT_NE(std::string::npos, r.output.find("  map FILE...")) << args;
  }
}

}  // namespace
}  // namespace mr
