// The game's flow as a player starts it: the start-up scene, the loading screen and "Main"; the
// language of the texts; scripted input, and recordings that replay to the same run.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/test_support.h"
#include "game_run.h"

namespace {

using mr::test::GameRun;
using mr::test::RunGameBinary;
using mr::test::SummaryOf;

// These tests start the game binary as its own process and judge a run by its exit status, its
// printed messages and the fields of its summary line. Most go through RunGameBinary; the language
// test builds its command itself, because the environment has to be set in front of the program.
// Every run gets the same save folder under the build directory, while input scripts and
// recordings live in a TempDir of the test that needs them.
std::string SaveDir() { return " --save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save-flow"; }

// Works on a copy, so the caller's summary keeps its wall_seconds. Real time differs between two
// runs that played out identically and would spoil a comparison of whole summaries.
std::map<std::string, std::string> WithoutWallTime(std::map<std::string, std::string> summary) {
  summary.erase("wall_seconds");
  return summary;
}

TEST(GameFlowTest, TheGameStartsUpAndGoesThroughTheLoadingScreenIntoMain) {
  GameRun r = RunGameBinary("--headless --seconds 4" + SaveDir());
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["scenes"], "Startup>Loading>Main");
  EXPECT_EQ(summary["scene"], "Main");
  EXPECT_EQ(summary["errors"], "0");
  // A developer scene reached with --scene names itself and no other.
  auto drive = SummaryOf(RunGameBinary("--headless --seconds 1 --scene DriveTest" + SaveDir()).out);
  EXPECT_EQ(drive["scene"], "DriveTest");
  // count() asks without inserting; operator[] would add the key and make a missing field look
  // like an empty one.
  EXPECT_EQ(drive.count("scenes"), 0u);
}

TEST(GameFlowTest, TheTextsFollowTheDevicesLanguageUnlessTheFlagSaysOtherwise) {
  struct Case {
    const char* env;
    const char* flag;
    const char* language;
  };
  // A non-empty LC_ALL outranks LANG, so the rows that test LANG empty whatever the shell passed
  // on. German stands for a language that ends up as "en", and the last two rows set the flag
  // against the environment.
  const Case cases[] = {{"LANG=ko_KR.UTF-8 LC_ALL=", "", "ko"},
                        {"LANG=de_DE.UTF-8 LC_ALL=", "", "en"},
                        {"LC_ALL=ko_KR.UTF-8", " --language en", "en"},
                        {"LANG=C LC_ALL=", " --language ko", "ko"}};
  for (const Case& c : cases) {
    // The environment goes before the program.
    std::string cmd = std::string("env ") + c.env + " " + MIRAGE_BINARY_DIR + "/src/mirage-run --headless --seconds 2" +
                      c.flag + SaveDir() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Read until fread returns 0, when the program has closed its end of the pipe; closing earlier
    // could cut the output off before the summary.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    pclose(pipe);
    auto summary = SummaryOf(out);
    EXPECT_EQ(summary["language"], c.language) << c.env << c.flag << "\n" << out;
    EXPECT_EQ(summary["errors"], "0") << out;
  }
}

TEST(GameFlowTest, ARecordedRunReplaysToTheSameSummaryLine) {
  mr::test::TempDir dir;
  std::ostringstream script;
  script << "# tap the right turn button once, then turn now and then\n0.2 tap RightTurnButton\n";
  // The keys come at 0.37 s, 0.74 s and so on up to 31 * 0.37 = 11.47 s, inside the 12 s run and
  // after the tap at 0.2 s. Every third one is Right: i = 3 gives "1.11 key Right".
  for (int i = 1; i < 32; ++i)
    script << (i * 0.37) << " key " << (i % 3 ? "Left" : "Right") << "\n";
  std::string input = dir.Write("turns.txt", script.str());
  // All three runs below share these flags, seed included, so the input is the only thing that can
  // make their summaries differ.
  std::string args = "--headless --scene DriveTest --police 2 --seconds 12 --seed 2" + SaveDir();
  GameRun first = RunGameBinary(args + " --input " + input + " --record " + dir.File("run.rec"));
  ASSERT_EQ(first.status, 0) << first.out;
  auto played = SummaryOf(first.out);
  EXPECT_NE(played["turns"], "0") << first.out;  // the script made a difference

  std::string recording = mr::test::ReadFile(dir.File("run.rec"));
  // The recording holds its events as text in the script's own form, which is why it can be handed
  // back through --input.
  EXPECT_NE(recording.find("tap RightTurnButton"), std::string::npos) << recording;
  GameRun replay = RunGameBinary(args + " --input " + dir.File("run.rec"));
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_EQ(WithoutWallTime(SummaryOf(replay.out)), WithoutWallTime(played));
  // The control run: without input the summary has to differ, or the match above would prove
  // nothing about the replay.
  GameRun without = RunGameBinary(args);
  EXPECT_NE(WithoutWallTime(SummaryOf(without.out)), WithoutWallTime(played));
}

TEST(GameFlowTest, AMalformedScriptIsRefusedWithItsLineNumberAndStatusTwo) {
  mr::test::TempDir dir;
  std::string input = dir.Write("bad.txt", "# fine so far\n1 key Left\n2 jump high\n");
  GameRun r = RunGameBinary("--headless --seconds 3 --input " + input + SaveDir());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(input + ":3: unknown event \"jump\""), std::string::npos) << r.out;
  GameRun missing = RunGameBinary("--headless --seconds 3 --input " + dir.File("none.txt") + SaveDir());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("none.txt: cannot be read"), std::string::npos) << missing.out;
}

TEST(GameFlowTest, ATapOnANameThatIsNotThereIsCountedAsAnError) {
  mr::test::TempDir dir;
  // The run goes on after the missed tap. Exactly one error means that the second tap, on a button
  // that exists, added none.
  std::string input = dir.Write("tap.txt", "1 tap NoSuchButton\n1.5 tap RightTurnButton\n");
  GameRun r = RunGameBinary("--headless --scene DriveTest --seconds 3 --input " + input + SaveDir());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(SummaryOf(r.out)["errors"], "1") << r.out;
  EXPECT_NE(r.out.find("no visible, tappable object \"NoSuchButton\""), std::string::npos) << r.out;
}

}  // namespace
