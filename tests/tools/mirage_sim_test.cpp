// mirage-sim, run as a level designer runs it: seeded runs that come out the same on any number
// of workers and replay in the game, the per-level table and CSV, the plot and its missing
// plotter, broken tables and wrong command lines, and a short soak of the memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/run_tool.h"

namespace mr {
namespace {

// The tests start mirage-sim as a separate process and judge it by its exit status, its two output
// streams and the files it writes into a temporary folder. CSV files come back through ReadCsv,
// which uses Split, so that checks name columns instead of positions. One test hands a simulated
// run's seed to mirage-run and expects the same score and outcome there. Status 0 stands for
// success, 1 for a table or plot that failed, and 2 for a wrong command line. The soak's length
// depends on whether the address sanitizer is compiled in.
const std::string TOOL = MIRAGE_BINARY_DIR "/tools/mirage-sim";
const std::string GAME = MIRAGE_BINARY_DIR "/src/mirage-run";
// The folder itself, without a slash at the end: one test walks through it and copies its entries.
const std::string DATA = MIRAGE_DATA_DIR;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make a level about ten times slower; the soak keeps to a minute either way. Their
// allocator keeps freed memory in quarantine (a quarter of a GiB), so the resident size says
// nothing there: the leak check at the soak's exit does.
constexpr int SOAK_LEVELS = 40;
// Should divide SOAK_LEVELS evenly, since the soak test expects their quotient as the number of
// measures: 40 / 10 = 4 here, and 200 / 50 = 4 in the longer soak.
constexpr int SOAK_EVERY = 10;
const std::string SOAK_GROWTH = " --max-growth-mib 1024";
#else
constexpr int SOAK_LEVELS = 200;
constexpr int SOAK_EVERY = 50;
const std::string SOAK_GROWTH = "";
#endif

// Cuts at every separator and knows no quoting. An empty line gives no fields at all.
std::vector<std::string> Split(const std::string& line, char at = ',') {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, at)) {
    fields.push_back(field);
  }
  // getline yields nothing after a final separator, so the last empty field is added by hand:
  // "a,," gives "a" and "" from the loop and one more "" here, three fields in all.
  if (!line.empty() && line.back() == at) fields.push_back("");
  return fields;
}

/// CSV lines as maps from the header's column names to the fields.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& path) {
  std::vector<std::string> lines = test::Lines(test::ReadFile(path));
  std::vector<std::map<std::string, std::string>> rows;
  // Without a header there are no column names. The callers assert the number of rows, so an empty
  // file fails there.
  if (lines.empty()) return rows;
  std::vector<std::string> header = Split(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = Split(lines[i]);
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns rows. The loop below therefore stops at the shorter of the two lists.
    EXPECT_EQ(fields.size(), header.size()) << lines[i];
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < header.size() && c < fields.size(); ++c) {
      row[header[c]] = fields[c];
    }
    rows.push_back(row);
  }
  return rows;
}

bool AnyLineStartsWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

/// A few short levels: two difficulties (both handlings), two levels, two runs each.
const std::string SMALL = "--difficulty easy,extreme --levels 2,9 --runs 2 --cap 20 --no-progress";

TEST(MirageSimTest, SeededRunsComeOutTheSameOnAnyNumberOfWorkersAndReplayInTheGame) {
  test::TempDir dir;
  // The two calls differ only in the number of workers and the file written.
  test::ToolResult one = test::RunTool(TOOL, SMALL + " --jobs 1 --no-table --runs-csv '" + dir.File("one.csv") + "'");
  test::ToolResult three =
      test::RunTool(TOOL, SMALL + " --jobs 3 --no-table --runs-csv '" + dir.File("three.csv") + "'");
  ASSERT_EQ(one.status, 0) << (one.err.empty() ? "" : one.err.back());
  ASSERT_EQ(three.status, 0);
  auto a = ReadCsv(dir.File("one.csv")), b = ReadCsv(dir.File("three.csv"));
  // Two difficulties, two levels and two runs make 2 x 2 x 2 = 8 rows. Both sizes are asserted
  // before b[i] and a[7] are read.
  ASSERT_EQ(a.size(), 8u);
  ASSERT_EQ(b.size(), 8u);
  std::map<std::string, std::set<std::string>> seedsOfRun;
  for (size_t i = 0; i < a.size(); ++i) {
    // Real time differs from one execution to the next, so it is taken out of both rows before
    // they are compared whole.
    a[i].erase("wall_seconds");
    b[i].erase("wall_seconds");
    // Rows are compared by position, so their order must not depend on which worker finishes
    // first.
    EXPECT_EQ(a[i], b[i]) << "run " << i;
    EXPECT_EQ(a[i]["errors"], "0");
    // A set keeps a repeated seed once: size 1 below means that all four rows with that run number
    // share one seed.
    seedsOfRun[a[i]["run"]].insert(a[i]["seed"]);
  }
  // Run r of every level and difficulty starts from the same seed; the two runs differ.
  ASSERT_EQ(seedsOfRun.size(), 2u);
  EXPECT_EQ(seedsOfRun["0"].size(), 1u);
  EXPECT_EQ(seedsOfRun["1"].size(), 1u);
  EXPECT_NE(*seedsOfRun["0"].begin(), *seedsOfRun["1"].begin());
  EXPECT_EQ(a[0]["difficulty"], "Easy");
  EXPECT_EQ(a[7]["difficulty"], "Extreme");
  EXPECT_EQ(a[7]["level"], "9");

  // The first run that ended (not timed out) plays the same in the game from its seed.
  for (auto& run : a) {
    if (run["outcome"] != "completed" && run["outcome"] != "caught") continue;
    // The CSV holds the display name while the flag takes lower case. SMALL plays these two
    // difficulties only, so a new one there needs a case here.
    std::string difficulty = run["difficulty"] == "Easy" ? "easy" : "extreme";
    // Runs the game a little past the simulated end, so that the level's end falls inside the
    // session: 12.5 seconds become 12.8.
    double seconds = std::stod(run["game_seconds"]) + 0.3;
    test::ToolResult game =
        test::RunTool(GAME, "--headless --scene Desert --difficulty " + difficulty + " --level " + run["level"] +
                                " --autoplay --seed " + run["seed"] + " --seconds " + std::to_string(seconds));
    ASSERT_FALSE(game.out.empty());
    const std::string& summary = game.out.back();
    // The spaces on both sides keep score=12 from matching score=120 or a longer key that ends in
    // "score".
    EXPECT_NE(summary.find(" score=" + run["score"] + " "), std::string::npos) << summary;
    if (run["outcome"] == "caught") {
      EXPECT_NE(summary.find(" caught=1"), std::string::npos) << summary;
    } else {
      EXPECT_NE(summary.find(" levels_completed=1"), std::string::npos) << summary;
    }
    // One replay is enough, and returning here skips the failure after the loop.
    return;
  }
  ADD_FAILURE() << "every run timed out";
}

TEST(MirageSimTest, TableAndLevelCsvSumUpEveryLevel) {
  test::TempDir dir;
  test::ToolResult r = test::RunTool(TOOL, SMALL + " --jobs 2 --csv '" + dir.File("levels.csv") + "'");
  ASSERT_EQ(r.status, 0);
  // Two difficulties with two levels each make four rows, plus the header. Runs are summed up and
  // get no rows of their own.
  ASSERT_EQ(r.out.size(), 5u) << "a header and four levels";
  EXPECT_EQ(r.out[0].rfind("difficulty", 0), 0u);
  EXPECT_EQ(r.out[1].rfind("Easy", 0), 0u);
  EXPECT_EQ(r.out[4].rfind("Extreme", 0), 0u);
  // This line counts levels played, 4 x 2 runs = 8, not rows of the table. It goes to the error
  // stream and appears even with --no-progress.
  EXPECT_TRUE(AnyLineStartsWith(r.err, "mirage-sim: 8 levels in ")) << "the speed line";
  auto levels = ReadCsv(dir.File("levels.csv"));
  ASSERT_EQ(levels.size(), 4u);
  for (auto& level : levels) {
    EXPECT_EQ(level["runs"], "2");
    double outcomes =
        std::stod(level["completed_rate"]) + std::stod(level["caught_rate"]) + std::stod(level["timeout_rate"]);
    // Each run ends in exactly one of the three ways, so with two runs each rate is 0, 0.5 or 1.
    EXPECT_NEAR(outcomes, 1.0, 1e-6) << level["difficulty"] << " " << level["level"];
    double shares = std::stod(level["turns_perfect_share"]) + std::stod(level["turns_normal_share"]) +
                    std::stod(level["turns_late_share"]) + std::stod(level["turns_early_share"]);
    // The tolerance is wider than for the outcomes because shares are written with four decimals:
    // four roundings of up to 0.00005 can add up to 0.0002.
    EXPECT_NEAR(shares, 1.0, 1e-3) << "the bot turns on every level";
    EXPECT_LE(std::stod(level["score_p25"]), std::stod(level["score_median"]));
    EXPECT_LE(std::stod(level["score_median"]), std::stod(level["score_p75"]));
    // Turns the rate back into a count of the two runs. The cast cuts off decimals, so 0.5 is
    // added to round: a rate of 0.5 gives 1.5 and then 1.
    int caught = static_cast<int>(std::stod(level["caught_rate"]) * 2 + 0.5);
    EXPECT_EQ(std::stoi(level["catches_behind"]) + std::stoi(level["catches_forecast"]), caught)
        << "every catch names its police car's kind";
  }
  // Easy's turns are always perfect; the hard handling rates them.
  EXPECT_EQ(levels[0]["turns_perfect_share"], "1.0000");
}

// The second call sets PATH to the temporary folder, which holds no gnuplot. The tool itself still
// starts, because it is called by a path with slashes and needs no search.
TEST(MirageSimTest, PlotIsDrawnByGnuplotAndItsAbsenceIsAClearError) {
  test::TempDir dir;
  const std::string run = "--levels 1 --runs 1 --cap 10 --no-table --no-progress --plot ";
  test::ToolResult drawn = test::RunTool(TOOL, run + "'" + dir.File("balance.svg") + "'");
  ASSERT_EQ(drawn.status, 0) << (drawn.err.empty() ? "" : drawn.err[0]);
  std::string svg = test::ReadFile(dir.File("balance.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Easy"), std::string::npos) << "the curve's key";

  // No gnuplot on the PATH: the runs are still reported, the plot is refused by name.
  test::ToolResult missing = test::RunTool(TOOL, run + "'" + dir.File("none.svg") + "'", "PATH=" + dir.path);
  // The runs succeeded, yet a requested plot that could not be made must still show in the status.
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(AnyLineStartsWith(missing.err, "mirage-sim: no plot: gnuplot was not found: install Debian's gnuplot"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.svg")));
  // The folder still holds the first call's balance.svg, so it cannot be required to be empty.
  // Only names that begin with a dot count as leftovers.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().filename().string()[0] != '.', true) << "a half-written plot was left: " << entry.path();
  }
}

TEST(MirageSimTest, BrokenTableIsOneErrorNamingTheFile) {
  test::TempDir dir;
  // Copies the whole data folder, subfolders included, so that the table replaced below is the
  // only thing wrong with it.
  for (const auto& entry : std::filesystem::directory_iterator(DATA)) {
    std::filesystem::copy(entry.path(), dir.File(entry.path().filename().string()),
                          std::filesystem::copy_options::recursive);
  }
  dir.Write("LevelHard.csv", "Level,Coins\nheader\nHard 1,10,1,0,,,,,,,,\n");
  test::ToolResult r = test::RunTool(TOOL, "--levels 1 --runs 1 --no-progress --data-dir '" + dir.path + "'");
  EXPECT_EQ(r.status, 1);
  // One broken table must give one message, not one for each run or worker. The assert also guards
  // err[0].
  ASSERT_EQ(r.err.size(), 1u);
  EXPECT_NE(r.err[0].find("LevelHard.csv:3: NO police car config parsed."), std::string::npos) << r.err[0];
  EXPECT_TRUE(r.out.empty());
}

TEST(MirageSimTest, WrongCommandLinesPrintTheProblemAndTheUsage) {
  // Each pair is a command line and the start of the complaint that follows "mirage-sim: ". They
  // cover values out of range, a range that runs backwards, unknown words, a missing value, flags
  // that exclude each other and an unknown flag.
  const std::pair<const char*, const char*> cases[] = {
      {"--runs 0", "--runs: must be a whole number"},
      {"--levels 5-2", "--levels: \"5-2\" is not a level"},
      {"--levels one", "--levels: \"one\" is not a level"},
      {"--difficulty insane", "--difficulty: \"insane\" is not easy"},
      {"--plot balance.pdf", "--plot: balance.pdf must end in .svg or .png"},
      {"--cap 5", "--cap: must be a number of seconds"},
      {"--jobs", "--jobs: needs a value"},
      {"--seed -1", "--seed: must be a whole number of 0 or more"},
      {"--soak 10 --csv out.csv", "--soak: plays in one process"},
      {"--frobnicate", "unknown flag --frobnicate"},
  };
  for (const auto& [arguments, problem] : cases) {
    test::ToolResult r = test::RunTool(TOOL, arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    ASSERT_FALSE(r.err.empty()) << arguments;
    // The problem must be the first line, ahead of the usage, so that it is not lost below it.
    EXPECT_EQ(r.err[0].rfind(std::string("mirage-sim: ") + problem, 0), 0u) << r.err[0];
    EXPECT_TRUE(AnyLineStartsWith(r.err, "usage: mirage-sim")) << arguments;
    // Nothing on standard output shows that no table or result was printed before the refusal.
    EXPECT_TRUE(r.out.empty()) << arguments;
  }
  test::ToolResult help = test::RunTool(TOOL, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(AnyLineStartsWith(help.out, "usage: mirage-sim"));
}

TEST(MirageSimTest, ShortSoakKeepsItsMemoryFlat) {
  test::ToolResult r =
      test::RunTool(TOOL, "--soak " + std::to_string(SOAK_LEVELS) + " --soak-every " + std::to_string(SOAK_EVERY) +
                              " --difficulty all --levels 1-40 --cap 10 --no-progress" + SOAK_GROWTH);
  EXPECT_EQ(r.status, 0);
  int measures = 0;
  for (const std::string& line : r.out) {
    // The comparison counts as 1 or 0, so this adds up the lines that report a measure.
    measures += line.rfind("  after ", 0) == 0;
  }
  // Catches a soak that stops early or skips a measure even if it reports success.
  EXPECT_EQ(measures, SOAK_LEVELS / SOAK_EVERY);
  EXPECT_TRUE(AnyLineStartsWith(r.out, "soak: " + std::to_string(SOAK_LEVELS) + " levels ("))
      << "the verdict's figures";
  // back() needs at least one line, so an empty output has to end the test here.
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), "soak: passed");
}

}  // namespace
}  // namespace mr
