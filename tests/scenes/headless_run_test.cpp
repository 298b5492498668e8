// Runs the game binary the way a player or CI would and reads what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Result {
  int status;
  std::string out;
};

Result RunGame(const std::string& args) {
  std::string cmd = std::string(MIRAGE_BINARY_DIR) + "/src/mirage-run " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  int status = pclose(pipe);
  return {WEXITSTATUS(status), out};
}

/// The key=value pairs of the last "summary:" line, or none.
std::map<std::string, std::string> Summary(const std::string& out) {
  std::map<std::string, std::string> pairs;
  size_t at = out.rfind("summary: ");
  if (at == std::string::npos) return pairs;
  std::istringstream line(out.substr(at + 9, out.find('\n', at) - at - 9));
  std::string word;
  while (line >> word) {
    size_t eq = word.find('=');
    if (eq != std::string::npos) pairs[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return pairs;
}

std::string SaveDir() { return "--save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save"; }

TEST(HeadlessRunTest, PrintsItsSummaryAfterTheAskedGameTime) {
  Result r = RunGame("--headless --seconds 10 --seed 3 " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = Summary(r.out);
  ASSERT_TRUE(summary.count("wall_seconds")) << r.out;
  EXPECT_EQ(summary["frames"], "600");
  EXPECT_EQ(summary["game_seconds"], "10.00");
  EXPECT_EQ(summary["errors"], "0");
}

TEST(HeadlessRunTest, DemoCollectsCoinsThroughContactsAndAnswersTaps) {
  auto summary = Summary(RunGame("--headless --seconds 12 --seed 5 " + SaveDir()).out);
  ASSERT_TRUE(summary.count("demo_coins")) << "no demo summary";
  EXPECT_GE(std::stoi(summary["demo_coins"]), 3);  // coins laid on the car's lane are driven through
  EXPECT_EQ(summary["demo_taps"], "4");              // a tap every 2.5 s, injected headless
  EXPECT_EQ(summary["errors"], "0");
}

TEST(HeadlessRunTest, SameSeedGivesTheSameRun) {
  auto a = Summary(RunGame("--headless --seconds 6 --seed 9 " + SaveDir()).out);
  auto b = Summary(RunGame("--headless --seconds 6 --seed 9 " + SaveDir()).out);
  ASSERT_FALSE(a.empty());
  a.erase("wall_seconds");
  b.erase("wall_seconds");
  EXPECT_EQ(a, b);
}

TEST(HeadlessRunTest, WrongFlagsPrintTheProblemAndUsageAndExitWithTwo) {
  for (const char* args : {"--bogus", "--seconds -3", "--seconds abc", "--difficulty impossible", "--size 12",
                           "--police 99", "--at 3"}) {
    Result r = RunGame(std::string("--headless ") + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args;
  }
  Result unknown = RunGame("--headless --seconds 1 --scene Nowhere " + SaveDir());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("unknown scene \"Nowhere\""), std::string::npos);
}

}  // namespace
