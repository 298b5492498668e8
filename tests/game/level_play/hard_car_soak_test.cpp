// The hard-handling car on every shipped desert map, on Hard and on Extreme, driven by DriveTest's
// --autoturn for a minute or more, by a good player and by a careless one (taps up to 0.9 off the
// ideal distance, one in five to any side): it must never end stuck against a wall, never stand
// for long, raise no error, and the good player's turns must nearly all rate Normal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/launch_options.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/content/scenes/drive_test_scene.h"
#include "game/level_play/drive_test_scene_manager.h"

namespace mr {
namespace {

// Simulated time moves by this step per frame, so a run of a minute or more does not wait for the
// real clock.
constexpr float FRAME = 1.0f / 60.0f;

using SoakCase = std::tuple<std::string, std::string, uint64_t, bool>;  // map, difficulty, seed, careless

class HardCarSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(HardCarSoak, KeepsDrivingAndTurningCleanly) {
  const auto& [mapFile, difficulty, seed, careless] = GetParam();
  std::string savedRoot = DataFolder::Root();
  DataFolder::SetRoot(MIRAGE_DATA_DIR);
  LaunchOptions::Clear();
  LaunchOptions::Set("map", mapFile);
  LaunchOptions::Set("difficulty", difficulty);
  LaunchOptions::Set("autoturn", "on");
  {
    // The engine lives in an inner block so that it is destroyed, scene and systems included,
    // before the launch options and the data folder are put back.
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<InputSystem>());
    RegisterDriveTestScene(engine);
    // Seeded before the scene loads, so random draws made during its set-up repeat from run to run
    // too.
    Random::Seed(seed);
    engine.LoadScene("DriveTest");
    engine.RunFrame(FRAME);
    auto* manager = FindObjectOfType<DriveTestSceneManager>();
    ASSERT_NE(manager, nullptr);
    auto* car = dynamic_cast<PlayerCarController_Hard*>(manager->playerCar.Get());
    ASSERT_NE(car, nullptr);
    if (careless) manager->hardAutoTurn.BeCareless();
    int recoveries = 0;
    // The seed also sets the length of the run: seed 1 drives 70 s, seed 2 80 s and seed 3 90 s.
    float seconds = 60 + static_cast<float>(seed % 4) * 10;
    float still = 0, longestStill = 0, lastMove = 0;
    int stuckCount = 0;
    bool wasStuck = false, wasRecovering = false;
    Vec3 last = car->GetTransform().Position();
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      engine.RunFrame(FRAME);
      Vec3 p = car->GetTransform().Position();
      // Less than 0.0001 units in a frame, or 0.006 units a second, counts as standing still.
      if ((p - last).Magnitude() < 1e-4f) {
        still += FRAME;
      } else {
        still = 0;
        lastMove = Time::GameTime();
      }
      longestStill = std::max(longestStill, still);
      last = p;
      // Counts the change from free to stuck, not the frames spent stuck: a car stuck for 50
      // frames in a row adds one. This needs wasStuck to be updated after the comparison.
      // Recoveries are counted the same way.
      if (car->isStuck && !wasStuck) ++stuckCount;
      if (car->RecoverAnim()->IsInAnimation() && !wasRecovering) ++recoveries;
      wasRecovering = car->RecoverAnim()->IsInAnimation();
      wasStuck = car->isStuck;
    }
    const TurnQualityTally& t = manager->turnQualities;
    // Goes with each failure message, so that a failed case shows how the drive went without being
    // run again.
    std::string run = mapFile + " " + difficulty + " seed " + std::to_string(seed) + (careless ? " careless" : "") +
                      ": " + std::to_string(t.Total()) + " turns, " + std::to_string(t.Count(TurnQuality::Normal)) +
                      " normal, " + std::to_string(recoveries) + " recoveries, " + std::to_string(stuckCount) +
                      " times stuck";
    EXPECT_EQ(engine.CallbackErrors(), 0) << run;
    // Getting stuck on the way is allowed and only counted; being stuck when the run ends is a
    // failure.
    EXPECT_FALSE(car->isStuck) << run;
    // The car must have moved within about the last 1.5 s: in a 70 s run, later than 68.5 s.
    EXPECT_GT(lastMove, seconds - 1.5f) << run;
    EXPECT_LT(longestStill, 3.0f) << run << ": stood for " << longestStill << " s";
    EXPECT_GE(t.Total(), 10) << run;
    EXPECT_EQ(t.Count(TurnQuality::Perfect), 0) << run;
    if (difficulty == std::string("extreme")) {
      EXPECT_EQ(t.Count(TurnQuality::TooLate), t.Total()) << run << ": every Extreme turn counts as too late";
    } else if (!careless) {
      // At least nine turns in ten, in whole numbers: with 30 turns, 27 Normal ones pass as 270
      // against 270, and 26 fail. The careless player on Hard has no such limit.
      EXPECT_GE(t.Count(TurnQuality::Normal) * 10, t.Total() * 9) << run;
    }
  }
  LaunchOptions::Clear();
  DataFolder::SetRoot(savedRoot);
}

// Six maps, two difficulties, three seeds and both kinds of player give 72 runs.
INSTANTIATE_TEST_SUITE_P(EveryMap, HardCarSoak,
                         ::testing::Combine(::testing::Values("DesertMap_01.csv", "DesertMap_02.csv",
                                                              "DesertMap_03.csv", "DesertMap_04.csv",
                                                              "DesertMap_05.csv", "DesertMap_06.csv"),
                                            ::testing::Values("hard", "extreme"), ::testing::Values(1u, 2u, 3u),
                                            ::testing::Bool()));

}  // namespace
}  // namespace mr
