// The menu and the tutorial played through the program, headless on its fixed clock, by scripted
// taps as a player makes them: where "Start" leads a new and a returning player, the choices
// kept in the settings database and shown again after a restart, the back key's question, the
// tutorial's script from the first message to "Complete" (the Right key and the disabled right
// button doing nothing), quitting it, and a new player's first session from start to home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/settings_store.h"
#include "game/test_support.h"
#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

/// Taps of a player who follows the tutorial started on its own (its first message shows at
/// about 1 s): each lesson's button, the left turn, "Complete"; the Right key and the disabled
/// right button tried on the way.
constexpr const char* TUTORIAL_TAPS =
    "4 tap TipButton\n"
    "16 tap TipButton\n"
    "17 key Right\n"
    "17.5 tap RightTurnButton\n"
    "20 key Right\n"
    "20.5 tap LeftTurnButton\n"
    "25 tap TipButton\n"
    "31 tap TipButton\n"
    "36 tap CompleteOKButton\n";

/// A save folder of the test's own, with the settings a player left in it.
class MenuTutorialRunTest : public ::testing::Test {
 protected:
  test::TempDir save;

  void Store(const std::map<std::string, int>& values) {
    SettingsStore store;
    store.Open(save.File("settings.db"));
    for (const auto& [key, value] : values)
      store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  int Stored(const std::string& key) {
    SettingsStore store;
    store.Open(save.File("settings.db"));
    return store.GetInt(key, -1);
  }
  test::GameRun Run(const std::string& args, const std::string& script = "") {
    std::string input = script.empty() ? "" : " --input " + save.Write("input.txt", script);
    return RunGameBinary("--headless --save-dir " + save.path + " " + args + input);
  }
};

TEST_F(MenuTutorialRunTest, StartTakesANewPlayerToTheTutorialAndAReturningOneIntoTheLevelAtTheStoredDifficulty) {
  struct Case {
    const char* player;
    std::map<std::string, int> settings;
    const char* scenes;
    const char* difficulty;
  };
  const Case cases[] = {
      {"new", {}, "Startup>Loading>Main>Loading>Tutorial", "normal"},
      {"with a best record",
       {{"bestRecord_hard", 1200}, {"difficulty", 2}},
       "Startup>Loading>Main>Loading>Desert",
       "hard"},
      {"who finished the tutorial",
       {{"completeTutorial", 1}, {"difficulty", 0}},
       "Startup>Loading>Main>Loading>Desert",
       "easy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    std::filesystem::remove(save.File("settings.db"));
    if (!c.settings.empty()) Store(c.settings);
    test::GameRun r = Run("--seconds 6", "3 tap Start\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0") << r.out;
    EXPECT_EQ(summary["scenes"], c.scenes);
    EXPECT_EQ(summary["difficulty"], c.difficulty);
  }
}

TEST_F(MenuTutorialRunTest, TheDifficultyAndTheSwitchesAreStoredAtOnceAndShownAgainAfterARestart) {
  Store({{"completeTutorial", 1}});
  test::GameRun r = Run("--seconds 5", "2.5 tap Hard\n3 tap Music\n3.5 tap Sound\n");
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0") << r.out;
  EXPECT_EQ(summary["difficulty"], "hard");
  EXPECT_EQ(summary["music"], "0");
  EXPECT_EQ(summary["sound"], "0");
  EXPECT_EQ(Stored("difficulty"), 2);
  EXPECT_EQ(Stored("music"), 0);
  EXPECT_EQ(Stored("soundEffect"), 0);

  // The next start shows them as they were left; "Normal" chosen then replaces "Hard".
  test::GameRun again = Run("--seconds 5", "3 tap Normal\n");
  auto next = SummaryOf(again.out);
  EXPECT_EQ(next["errors"], "0") << again.out;
  EXPECT_EQ(next["music"], "0");
  EXPECT_EQ(next["sound"], "0");
  EXPECT_EQ(next["difficulty"], "normal");
  EXPECT_EQ(Stored("difficulty"), 1);
}

TEST_F(MenuTutorialRunTest, TheBackKeyClosesTheSettingsThenAsksAndOkQuits) {
  Store({{"completeTutorial", 1}});
  struct Case {
    const char* answer;
    bool quits;
  };
  for (const Case& c : {Case{"ConfirmOKButton", true}, Case{"ConfirmCANCELButton", false}}) {
    SCOPED_TRACE(c.answer);
    // The first back closes "Config"; only the second asks, so the answer's button is there.
    test::GameRun r =
        Run("--seconds 10", std::string("2.5 tap Config\n3.5 back\n4.5 back\n5.5 tap ") + c.answer + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0") << r.out;
    EXPECT_EQ(summary["scene"], "Main");
    double seconds = std::atof(summary["game_seconds"].c_str());
    if (c.quits) {
      EXPECT_LT(seconds, 7) << "OK did not quit";
    } else {
      EXPECT_DOUBLE_EQ(seconds, 10);
      EXPECT_EQ(summary["menu_dialog"], "none");
    }
  }
}

TEST_F(MenuTutorialRunTest, TheTutorialRunsItsScriptToCompleteAndStoresItsCompletion) {
  test::GameRun r = Run("--scene Tutorial --seconds 40", TUTORIAL_TAPS);
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  // The Right key and the tap on the disabled right button did nothing, not even an error.
  EXPECT_EQ(summary["errors"], "0") << r.out;
  EXPECT_EQ(summary["tutorial_step"], "15");
  EXPECT_EQ(summary["tutorial_triggers"], "2");
  EXPECT_EQ(summary["tutorial_key"], "1");
  EXPECT_EQ(summary["tutorial_end_point"], "1");
  EXPECT_EQ(summary["score"], "110");
  EXPECT_EQ(summary["caught"], "0");
  EXPECT_EQ(summary["scenes"], "Tutorial>Loading>Main");
  EXPECT_EQ(summary["tutorial_completed"], "1");
  EXPECT_EQ(Stored("completeTutorial"), 1);
}

TEST_F(MenuTutorialRunTest, TheScriptWaitsForEachStepTheRightKeyNeverTurnsAndTheLeftOnlyOnceEnabled) {
  // Step by step on the same taps: where the script stands at each moment.
  struct Case {
    const char* seconds;
    const char* step;
    const char* triggers;
    const char* buttons;  // left, right: enabled or not
  };
  const Case cases[] = {
      {"3", "1", "0", "00"},     // the first message waits for its button
      {"13", "5", "1", "00"},    // stopped at the perfect-turn line, the camera on the turn zone
      {"17.2", "7", "1", "00"},  // the Right key changed nothing
      {"19", "8", "1", "10"},    // the left button alone enabled, the right one tapped in vain
      {"23", "10", "2", "00"},   // turned left, stopped again before the key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    test::GameRun r = Run(std::string("--scene Tutorial --seconds ") + c.seconds, TUTORIAL_TAPS);
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0") << r.out;
    EXPECT_EQ(summary["tutorial_step"], c.step);
    EXPECT_EQ(summary["tutorial_triggers"], c.triggers);
    EXPECT_EQ(summary["tutorial_buttons"], c.buttons);
  }
  // Without the left tap the car waits at the crossing for good.
  test::GameRun idle = Run("--scene Tutorial --seconds 40", "4 tap TipButton\n16 tap TipButton\n30 key Right\n");
  auto summary = SummaryOf(idle.out);
  EXPECT_EQ(summary["errors"], "0") << idle.out;
  EXPECT_EQ(summary["tutorial_step"], "8");
  EXPECT_EQ(summary["caught"], "0");
}

TEST_F(MenuTutorialRunTest, QuittingTheTutorialWithOkCountsAsDoneAndCancelResumesTheMessage) {
  struct Case {
    const char* answer;
    const char* scene;
    bool completed;
  };
  for (const Case& c : {Case{"ConfirmOKButton", "Main", true}, Case{"ConfirmCANCELButton", "Tutorial", false}}) {
    SCOPED_TRACE(c.answer);
    std::filesystem::remove(save.File("settings.db"));
    // Asked while the first message shows: it is put away, and comes back on "Cancel" for its
    // button to be tapped.
    std::string script = std::string("2 tap Quit\n3 tap ") + c.answer + "\n" + (c.completed ? "" : "5 tap TipButton\n");
    test::GameRun r = Run("--scene Tutorial --seconds 7", script);
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0") << r.out;
    EXPECT_EQ(summary["scene"], c.scene);
    EXPECT_EQ(Stored("completeTutorial") == 1, c.completed);
    if (!c.completed) {
      EXPECT_EQ(summary["tutorial_step"], "3") << "the message did not come back";
    }
  }
}

TEST_F(MenuTutorialRunTest, ANewPlayersFirstSessionFromStartThroughTheTutorialToALevelAndHomeIsKept) {
  // The script plays the menu and the tutorial, the bot the level (seed 3: it is caught in
  // level 1, at 74.7 s); the script then takes the fail dialog's way home.
  test::GameRun r = Run("--autoplay --seed 3 --seconds 85",
                        "3 tap Start\n"
                        "8.5 tap TipButton\n"
                        "20.5 tap TipButton\n"
                        "25 tap LeftTurnButton\n"
                        "29.5 tap TipButton\n"
                        "35.5 tap TipButton\n"
                        "40.5 tap CompleteOKButton\n"
                        "45 tap Normal\n"
                        "46 tap Start\n"
                        "75.3 tap Home\n");
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ(summary["errors"], "0") << r.out;
  EXPECT_EQ(summary["scenes"], "Startup>Loading>Main>Loading>Tutorial>Loading>Main>Loading>Desert>Loading>Main");
  EXPECT_EQ(summary["caught"], "1");
  EXPECT_EQ(summary["tutorial_completed"], "1");
  EXPECT_EQ(summary["difficulty"], "normal");
  int score = std::atoi(summary["score"].c_str());
  EXPECT_GT(score, 0);
  // What the player did, in the settings database.
  EXPECT_EQ(Stored("completeTutorial"), 1);
  EXPECT_EQ(Stored("difficulty"), 1);
  EXPECT_EQ(Stored("bestRecord_normal"), score);
  EXPECT_GE(Stored("coins"), std::atoi(summary["coins"].c_str()));
  EXPECT_EQ(Stored("music"), 1);
}

}  // namespace
}  // namespace mr
