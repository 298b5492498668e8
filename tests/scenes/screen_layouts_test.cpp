// Every scene lays its UI out for the screen it runs on: at the window and phone shapes
// a player meets, held either way, the layout check in its summary finds no UI objects running
// into each other and none off the screen.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

const char* const SIZES[] = {"1280x720", "720x1280", "1024x768", "768x1024", "2400x1080", "1080x2400"};

class ScreenLayoutsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenLayoutsTest, NothingOverlapsAndNothingIsOffTheScreenAtEveryShape) {
  for (const char* size : SIZES) {
    SCOPED_TRACE(size);
    test::GameRun r = RunGameBinary(std::string("--headless --seconds 1 --seed 3 --scene ") + GetParam() + " --size " +
                                    size + " --save-dir " + MIRAGE_BINARY_DIR + "/test-save");
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ(summary["errors"], "0") << r.out;
    ASSERT_TRUE(summary.count("ui_overlaps")) << r.out;
    EXPECT_EQ(summary["ui_overlaps"], "0") << r.out;
    EXPECT_EQ(summary["ui_offscreen"], "0") << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(DeveloperScenes, ScreenLayoutsTest,
                         ::testing::Values("DriveTest", "PathFind", "MapPreview", "TurnTest", "UiGallery"));
INSTANTIATE_TEST_SUITE_P(GameScenes, ScreenLayoutsTest, ::testing::Values("Startup", "Loading", "Main", "Tutorial"));

}  // namespace
}  // namespace mr
