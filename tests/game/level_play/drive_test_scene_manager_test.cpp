/*
 * Drives the DriveTest scene from loading to turning and checks the countdown, key taps, automatic
 * turns, difficulty presets, a missing map and the counters published in the engine's summary. A
 * test sets its launch options first and loads the scene after that, then steps frames until a
 * condition holds or its time runs out. Launch options and the data folder are global state, so
 * the fixture clears or restores them around each test.
 */
#include "game/level_play/drive_test_scene_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/launch_options.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/content/scenes/drive_test_scene.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/map/level_map.h"
#include "game/ui/turn_button.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

// Each frame advances by this fixed step, so the limits given to RunUntil are seconds of game time
// and do not depend on the speed of the machine.
constexpr float FRAME = 1.0f / 60.0f;

class DriveTestSceneTest : public ::testing::Test {
 protected:
  // Has to be declared before the two systems, because their initialisers call AddSystem on it and
  // members are built in order of declaration.
  Engine engine;
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  InputSystem* input = engine.AddSystem(std::make_unique<InputSystem>());
  // Read while the fixture is being built, before SetUp changes the root, so TearDown can put the
  // earlier folder back.
  std::string savedRoot = DataFolder::Root();
  DriveTestSceneManager* manager = nullptr;

  void SetUp() override {
    DataFolder::SetRoot(MIRAGE_DATA_DIR);
    LaunchOptions::Clear();
    RegisterDriveTestScene(engine);
  }
  void TearDown() override {
    LaunchOptions::Clear();
    DataFolder::SetRoot(savedRoot);
  }
  // Replaces manager with the one from the newly loaded scene. The one frame gives the scene time
  // to start before the tests look at it.
  void Load() {
    engine.LoadScene("DriveTest");
    engine.RunFrame(FRAME);
    manager = FindObjectOfType<DriveTestSceneManager>();
    ASSERT_NE(manager, nullptr);
  }
  // Tests the condition before each frame and once more after the last one, so a condition that
  // already holds costs no frame and one met by the final frame still counts.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (done()) return true;
      engine.RunFrame(FRAME);
    }
    return done();
  }
  // An unknown key gives an empty string, so comparing with "0" also proves that the counter has
  // been published.
  std::string Summary(const std::string& key) const {
    for (const auto& [k, v] : engine.SummaryValues()) {
      if (k == key) return v;
    }
    return "";
  }
};

TEST_F(DriveTestSceneTest, TheCarStartsDrivingAfterAMomentAndTheLevelStartsAfterTheCountdown) {
  LaunchOptions::Set("map", "DesertMap_02.csv");
  Load();
  ASSERT_TRUE(manager->IsReady());
  PlayerCarController* car = manager->playerCar.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->throttle, 0);
  EXPECT_EQ(Summary("turns"), "0");
  EXPECT_EQ(Summary("caught"), "0");
  ASSERT_TRUE(RunUntil([&] { return car->throttle == 1; }, 1));
  // The condition is looked at between frames, so the moment can be seen slightly late; two frames
  // of tolerance cover that.
  EXPECT_NEAR(Time::GameTime(), manager->throttleDelay, 2 * FRAME);
  EXPECT_FALSE(car->IsLevelStarted());
  ASSERT_TRUE(RunUntil([&] { return car->IsLevelStarted(); }, 2));
  EXPECT_NEAR(Time::GameTime(), manager->throttleDelay + manager->levelStartSec, 2 * FRAME);
  EXPECT_EQ(car->maxSpeed, 3) << "the easy preset's speed";
}

TEST_F(DriveTestSceneTest, ArrowKeysTapTheTurnButtonsTheCarOpens) {
  Load();
  auto* car = dynamic_cast<PlayerCarController_Easy*>(manager->playerCar.Get());
  ASSERT_NE(car, nullptr);
  // Keys do nothing while the buttons are closed.
  input->InjectKeyPress(Key::Left);
  engine.RunFrame(FRAME);
  engine.RunFrame(FRAME);
  EXPECT_EQ(manager->turnCount, 0);
  // The first turn needs no key and is not counted: turnCount goes to 1 only with the tap further
  // down.
  ASSERT_TRUE(RunUntil([&] { return car->didFirstTurn; }, 20));
  ASSERT_TRUE(RunUntil([&] { return manager->IsLeftTurnButtonEnable() || manager->IsRightTurnButtonEnable(); }, 20));
  Key key = manager->IsLeftTurnButtonEnable() ? Key::Left : Key::Right;
  input->InjectKeyPress(key);
  engine.RunFrame(FRAME);
  EXPECT_EQ(manager->turnCount, 1);
  EXPECT_TRUE(car->IsInAnimation());
  EXPECT_EQ(Summary("turns"), "1");
  // One tap closes both buttons, the untapped one included.
  EXPECT_FALSE(manager->IsLeftTurnButtonEnable());
  EXPECT_FALSE(manager->IsRightTurnButtonEnable());
}

TEST_F(DriveTestSceneTest, AutoTurnKeepsTurningWithoutEverMeetingAWall) {
  LaunchOptions::Set("autoturn", "on");
  LaunchOptions::Set("difficulty", "normal");
  Load();
  int walls = 0;
  LogCapture log;
  // Wall contacts are read from the debug log, so debug output has to be on for the whole drive.
  // The switch is global, hence it is turned off again right after.
  Log::SetDebugEnabled(true);
  RunUntil([&] { return manager->turnCount >= 6; }, 40);
  Log::SetDebugEnabled(false);
  for (const auto& line : log.Lines())
    walls += line.text.find("collision Player / ") != std::string::npos ? 1 : 0;
  // Guards the wall check below: a car that hardly moved would meet no wall either.
  EXPECT_GE(manager->turnCount, 6);
  EXPECT_EQ(walls, 0) << "the car curves through every crossing without touching a building";
  EXPECT_EQ(manager->playerCar->maxSpeed, 4) << "the normal preset's speed";
}

TEST_F(DriveTestSceneTest, AMissingMapIsReportedByNameAndEndsTheRun) {
  LaunchOptions::Set("map", "NoSuchMap.csv");
  LogCapture log(LogLevel::Error);
  // Loads by hand instead of through Load, which would fail the test if no manager were found.
  engine.LoadScene("DriveTest");
  engine.RunFrame(FRAME);
  EXPECT_TRUE(log.Contains("DriveTest: cannot build the map NoSuchMap.csv"));
  EXPECT_TRUE(log.Contains("not found"));
  EXPECT_TRUE(engine.QuitRequested());
  // The failure goes through the log and a quit request, not through an exception escaping a
  // callback.
  EXPECT_EQ(engine.CallbackErrors(), 0);
}

TEST_F(DriveTestSceneTest, HardAndExtremeDriveTheHardCarWithTheirOwnPresets) {
  // Both rounds run in the same engine, so the second Load replaces the first scene and the car
  // and manager have to be fetched again.
  for (const char* name : {"hard", "extreme"}) {
    SCOPED_TRACE(name);
    LaunchOptions::Set("difficulty", name);
    LaunchOptions::Set("autoturn", "on");
    Load();
    auto* car = dynamic_cast<PlayerCarController_Hard*>(manager->playerCar.Get());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetGameObject()->Name(), "PlayerCar_Hard");
    GameDifficulty expected = std::string(name) == "hard" ? GameDifficulty::Hard : GameDifficulty::Extreme;
    EXPECT_EQ(manager->levelConfig->gameDifficulty(), expected);
    const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(expected);
    EXPECT_EQ(car->maxSpeed, preset.playerCarSpeed);
    EXPECT_EQ(car->turnDirectionPreset, preset.playerCarTurnDirectionPreset);
    // The autoturn taps like a good player: every turn is rated Normal on Hard; on Extreme every
    // turn counts as too late.
    ASSERT_TRUE(RunUntil([&] { return manager->turnCount >= 5; }, 40));
    TurnQuality rating = expected == GameDifficulty::Hard ? TurnQuality::Normal : TurnQuality::TooLate;
    // A count equal to turnCount means that no turn got another rating.
    EXPECT_EQ(manager->turnQualities.Count(rating), manager->turnCount);
    std::string all = std::to_string(manager->turnCount);
    EXPECT_EQ(Summary("turns_normal"), expected == GameDifficulty::Hard ? all : "0");
    EXPECT_EQ(Summary("turns_late"), expected == GameDifficulty::Hard ? "0" : all);
    EXPECT_EQ(Summary("turns_perfect"), "0");
    EXPECT_EQ(Summary("turns_early"), "0");
  }
}

TEST_F(DriveTestSceneTest, TheEasyCarsTurnsCountAsPerfectInTheSummary) {
  LaunchOptions::Set("autoturn", "on");
  Load();
  // Waits for two turns so that the comparison below is not between two zeros.
  ASSERT_TRUE(RunUntil([&] { return manager->turnCount >= 2; }, 40));
  EXPECT_EQ(Summary("turns_perfect"), std::to_string(manager->turnCount));
  EXPECT_EQ(Summary("turns_normal"), "0");
}

}  // namespace
}  // namespace mr
