// The chase end to end: a careless player in DriveTest (no turn requests at all) is caught by
// four police cars on every desert map, and the PathFind scene chases and re-places its cars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/content/scenes/scene_registry.h"
#include "game/level_play/path_find_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game_run.h"

namespace mr {
namespace {

using test::RunGameBinary;
using test::SummaryOf;

// Tests the chase from two sides. The DriveTest cases and one PathFind run start the game binary
// and read its output, which shows how a whole chase ended. The fixture further down builds an
// Engine in this process instead, so that a test can step single frames, inject a tap and look at
// the cars and the map in between.
std::string SaveDir() { return " --save-dir " + std::string(MIRAGE_BINARY_DIR) + "/test-save"; }

class CarelessPlayerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CarelessPlayerTest, FourPoliceCarsCatchAPlayerThatNeverAsksForATurn) {
  // Three seeds on each of the six maps make 18 runs. The 120 s are an upper bound: the catch may
  // come at any time before them.
  for (int seed : {1, 2, 3}) {
    std::string args = std::string("--headless --scene DriveTest --police 4 --map ") + GetParam() +
                       " --seconds 120 --seed " + std::to_string(seed) + SaveDir();
    test::GameRun r = RunGameBinary(args);
    ASSERT_EQ(0, r.status) << args << "\n" << r.out;
    auto summary = SummaryOf(r.out);
    EXPECT_EQ("1", summary["caught"]) << args << "\n" << r.out;
    EXPECT_EQ("4", summary["police"]) << args;
    // Confirms the premise: the player was caught without having made a single turn.
    EXPECT_EQ("0", summary["turns"]) << args;
    EXPECT_EQ("0", summary["errors"]) << args << "\n" << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(DesertMaps, CarelessPlayerTest,
                         ::testing::Values("DesertMap_01.csv", "DesertMap_02.csv", "DesertMap_03.csv",
                                           "DesertMap_04.csv", "DesertMap_05.csv", "DesertMap_06.csv"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension goes: "DesertMap_01.csv" becomes
                           // "DesertMap_01".
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// The counterpart of the careless player runs: with no --police flag nothing catches the player,
// and the summary leaves the "police" field out altogether instead of giving 0.
TEST(DriveTestPoliceScene, WithoutPoliceNobodyCatchesTheCarelessPlayer) {
  test::GameRun r =
      RunGameBinary("--headless --scene DriveTest --map DesertMap_01.csv --seconds 40 --seed 1" + SaveDir());
  ASSERT_EQ(0, r.status) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ("0", summary["caught"]);
  EXPECT_EQ(0u, summary.count("police"));
}

TEST(DriveTestPoliceScene, ThePoliceComeFromTheDifficultysTable) {
  // The expected text is looked for in the whole output, not in a summary field, so one second of
  // play is enough. Measured from the player's 4, its figures stand for offsets of -0.46, -0.61
  // and -0.76.
  test::GameRun r = RunGameBinary(
      "--headless --scene DriveTest --police 3 --difficulty normal --map DesertMap_02.csv --seconds 1" + SaveDir());
  ASSERT_EQ(0, r.status) << r.out;
  // Level 14 of the normal table, its first from level 10 on with three cars: behind, forecast,
  // behind at the player's 4 plus their offsets.
  EXPECT_NE(std::string::npos, r.out.find("3 police cars as in level 14 (B3.54 F3.39 B3.24)")) << r.out;
}

TEST(PathFindScene, RunsHeadlessAndItsPoliceCatchThePlayer) {
  test::GameRun r = RunGameBinary("--headless --scene PathFind --seconds 60 --seed 4" + SaveDir());
  ASSERT_EQ(0, r.status) << r.out;
  auto summary = SummaryOf(r.out);
  EXPECT_EQ("0", summary["errors"]) << r.out;
  EXPECT_EQ("1", summary["caught"]) << r.out;
  // Nobody taps in this run, so no car is put elsewhere; the in-process test below sees this count
  // go to 1 after its tap.
  EXPECT_EQ("0", summary["replacements"]);
}

/// The PathFind scene in this process, so that taps can be injected.
class PathFindInProcess : public ::testing::Test {
 protected:
  // The systems are added before the scene is loaded, and the manager is looked up only after
  // three frames, so a test starts with a scene that is already running. The engine takes
  // ownership of the systems; input and manager are plain pointers that must not be used after it
  // is gone.
  void SetUp() override {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    input = engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>());
    RegisterGameScenes(engine);
    engine.LoadScene("PathFind");
    for (int i = 0; i < 3; ++i)
      engine.RunFrame(FRAME);
    manager = FindObjectOfType<PathFindSceneManager>();
  }
  // Builds a new list on each call, the player first and then the police in the manager's order.
  // That fixed order lets a test match cars by index across calls. It dereferences manager, so
  // check that for null first.
  std::vector<CarController*> Cars() const {
    std::vector<CarController*> cars{manager->playerCar.Get()};
    for (const Ref<PoliceCarController>& car : manager->policeCars)
      cars.push_back(car.Get());
    return cars;
  }

  static constexpr float FRAME = 1.0f / 60.0f;
  Engine engine;
  InputSystem* input = nullptr;
  PathFindSceneManager* manager = nullptr;
};

TEST_F(PathFindInProcess, TheCarsStartOnRoadsAndATapPutsAllFourOnNewRoadCells) {
  // Has to stop the test here, since Cars() and the lines after it go through this pointer.
  ASSERT_NE(nullptr, manager);
  ASSERT_EQ(4u, Cars().size());
  const LevelMap& map = *manager->levelMap;
  EXPECT_EQ(PathFindSceneManager::PLAYER_START, manager->playerCar->location());
  EXPECT_EQ(Vec3::Forward(), manager->playerCar->carDirection);
  // Two seconds of driving, so the tap interrupts a chase under way and not the starting
  // positions.
  for (int i = 0; i < 120; ++i)
    engine.RunFrame(FRAME);

  std::vector<Vec2i> before;
  for (CarController* car : Cars())
    before.push_back(car->location());
  // Counted before the tap, to show afterwards that the same cars were moved and not replaced by
  // new objects.
  size_t objects = engine.ActiveScene().ObjectCount();
  input->InjectTap(640, 360);
  // One frame is all the tap gets: the cars must be on their new cells when it ends, and they have
  // hardly driven on when the cells are read.
  engine.RunFrame(FRAME);
  EXPECT_EQ(1, manager->replacements);
  int moved = 0;
  for (size_t i = 0; i < Cars().size(); ++i) {
    CarController* car = Cars()[i];
    Vec2i cell = car->location();
    moved += cell != before[i];
    EXPECT_EQ(MapBlockType::Road, map.GetMapCell(cell)->BlockType()) << "car " << i;
    // A road cell alone is not enough; the car must also face a way that the map leaves open from
    // there.
    std::vector<Vec3> open = map.GetPossibleMoveDirections(cell);
    EXPECT_NE(open.end(), std::find(open.begin(), open.end(), car->carDirection)) << "car " << i;
    // An animation begun before the tap must not carry on at the new place.
    EXPECT_FALSE(car->IsInAnimation());
  }
  EXPECT_GE(moved, 3);                                     // a random cell may by chance be the one the car was on
  EXPECT_EQ(objects, engine.ActiveScene().ObjectCount());  // nothing else was made or removed
  // And the chase starts over from there.
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(FRAME);
  // One second after the tap every car, the player's included, has to be driving again.
  for (CarController* car : Cars())
    EXPECT_GT(car->throttle, 0.0f);
}

}  // namespace
}  // namespace mr
