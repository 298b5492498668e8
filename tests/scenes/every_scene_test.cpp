// Every scene of the game at every difficulty and several seeds, run headless end to end as a
// player's machine runs them: no error, no hang (the watchdog is on), and in the sanitizer build no
// leak, no memory error and no undefined behaviour (the process would not exit with 0).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "game/content/scenes/scene_registry.h"
#include "game_run.h"

namespace mr {
namespace {

std::vector<std::string> SceneNames() {
  Engine engine;
  RegisterGameScenes(engine);
  return engine.SceneNames();
}

using SceneRun = std::tuple<std::string, std::string, int>;

class EverySceneTest : public ::testing::TestWithParam<SceneRun> {};

TEST_P(EverySceneTest, RunsWithoutAnErrorALeakOrAHang) {
  auto [scene, difficulty, seed] = GetParam();
  std::string args = "--headless --scene " + scene + " --difficulty " + difficulty + " --seed " + std::to_string(seed) +
                     " --seconds 4 --save-dir " + MIRAGE_BINARY_DIR + "/test-save-" + scene + "-" + difficulty + "-" +
                     std::to_string(seed);
  test::GameRun r = test::RunGameBinary(args);
  EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
  auto summary = test::SummaryOf(r.out);
  EXPECT_EQ(summary["frames"], "240") << args << "\n" << r.out;
  EXPECT_EQ(summary["errors"], "0") << args << "\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneTest,
                         ::testing::Combine(::testing::ValuesIn(SceneNames()),
                                            ::testing::Values("easy", "normal", "hard", "extreme"),
                                            ::testing::Values(1, 7, 2024)),
                         [](const ::testing::TestParamInfo<SceneRun>& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param) + "_" +
                                  std::to_string(std::get<2>(info.param));
                         });

}  // namespace
}  // namespace mr
