// The developer scene "UiGallery" driven as a player would, by a script of timed taps and keys
// through the engine's input, held wide and upright: what was chosen, tapped and answered comes
// back in its summary line, and its layout check finds nothing out of place.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/test_support.h"
#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

/// Runs the gallery with a script (game seconds; an ad on screen holds the game's clock).
std::map<std::string, std::string> RunGallery(const std::string& size, const std::string& script, int seconds,
                                              std::string* out) {
  test::TempDir dir;
  std::string file = dir.Write("input.txt", script);
  test::GameRun r = RunGameBinary("--headless --scene UiGallery --size " + size + " --seconds " +
                                  std::to_string(seconds) + " --input " + file + " --save-dir " + dir.path);
  *out = r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  return SummaryOf(r.out);
}

TEST(UiGalleryScene, TapsChooseSwitchAnswerAndWatchAndTheSummarySaysWhat) {
  std::string out;
  auto summary = RunGallery("1280x720",
                            "0.3 tap Hard\n"
                            "0.6 tap MusicToggle\n"
                            "0.9 tap LockedButton\n"  // disabled: not a tap that counts
                            "1.2 tap DialogButton\n"
                            "2.0 tap QuestionYesButton\n"
                            "2.6 tap ToastsButton\n"
                            "7.0 tap RewardAdButton\n",
                            16, &out);
  EXPECT_EQ(summary["errors"], "0") << out;
  EXPECT_EQ(summary["radio"], "Hard");
  EXPECT_EQ(summary["music"], "0");
  EXPECT_EQ(summary["sound"], "1");
  EXPECT_EQ(summary["dialog_result"], "Yes");
  EXPECT_EQ(summary["taps"], "3") << "Dialog, Toasts and the video; not the locked button";
  EXPECT_GE(std::stoi(summary["toasts"]), 3) << "the queue's three notices, one after another";
  EXPECT_EQ(summary["ad"], "rewarded");
  EXPECT_EQ(summary["ad_rewards"], "1");
  EXPECT_EQ(summary["ui_overlaps"], "0");
  EXPECT_EQ(summary["ui_offscreen"], "0");
}

TEST(UiGalleryScene, UprightTheBackKeyClosesTheLeaderboardAndTheDialogOneAtATime) {
  std::string out;
  auto summary = RunGallery("720x1280",
                            "0.3 tap ScoresButton\n"
                            "0.8 tap BoardHard\n"
                            "1.2 back\n"
                            "1.5 tap TrophyButton\n"
                            "2.0 back\n"
                            "2.5 tap DialogButton\n"
                            "3.5 back\n"
                            "4.0 back\n",  // nothing open: the scene's own turn
                            6, &out);
  EXPECT_EQ(summary["errors"], "0") << out;
  EXPECT_EQ(summary["dialog_result"], "CANCEL");
  EXPECT_EQ(summary["last_tap"], "Dialog");
  EXPECT_EQ(summary["toasts"], "1") << "the gallery says the last back had nothing to close";
  EXPECT_EQ(summary["ui_overlaps"], "0");
  EXPECT_EQ(summary["ui_offscreen"], "0");
}

}  // namespace
}  // namespace mr
