// Runs the game binary the way a player or CI would and reads what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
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

std::string SaveDir() { return "--save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save"; }

TEST(HeadlessRunTest, PrintsItsSummaryAfterTheAskedGameTime) {
  Result r = RunGame("--headless --seconds 10 --seed 3 " + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  std::smatch m;
  std::regex line(R"(summary: frames=(\d+) game_seconds=([\d.]+) wall_seconds=[\d.]+ errors=(\d+))");
  ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
  EXPECT_EQ(m[1], "600");
  EXPECT_EQ(m[2], "10.00");
  EXPECT_EQ(m[3], "0");
}

TEST(HeadlessRunTest, SameSeedGivesTheSameRun) {
  auto summary = [](const std::string& out) {
    std::smatch m;
    std::regex_search(out, m, std::regex("errors=.*"));
    return m.str();
  };
  Result a = RunGame("--headless --seconds 6 --seed 9 " + SaveDir());
  Result b = RunGame("--headless --seconds 6 --seed 9 " + SaveDir());
  EXPECT_EQ(summary(a.out), summary(b.out));
  EXPECT_FALSE(summary(a.out).empty());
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
