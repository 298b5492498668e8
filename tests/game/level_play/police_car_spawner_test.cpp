/*
 * Checks where PoliceCarSpawner puts the police cars and what it copies into them. The first test
 * calls the cell calculation alone, for the four directions and for a direction it refuses. The
 * second builds a scene with a generated map, a player car and a three-car design, spawns the cars
 * and compares their fields with the design and the difficulty. It ends by sending a catch through
 * the scene to see that the cars react.
 */
#include "game/level_play/police_car_spawner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/chase/police_car_controller.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/level_data/level_config.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// Empty overrides let the scene be created as a component without any game play behind it; the
// test needs only its fields and the inherited CatchPlayer().
class SpawnScene : public LevelSceneManager {
 public:
  void LeftTurnClicked() override {}
  void RightTurnClicked() override {}
  void ObtainGold(GameObject*) override {}
  void ObtainBanana(GameObject*) override {}
  void ObtainCoin(GameObject*) override {}
  void ObtainDiamond(GameObject*) override {}
  void Turned(MapBlock*, TurnQuality) override {}
  void GotKey(GameObject*) override {}
  void PassedEndPoint() override {}
};

// Only Error is caught, so an exception of another type still fails the test. The text is copied
// into the returned string before the exception object is destroyed.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(PoliceCarSpawnerTest, PoliceStartInConsecutiveCellsBehindThePlayerTheLastFourAway) {
  struct Case {
    Vec2i from;
    Vec3 direction;
    int cars;
    std::vector<Vec2i> cells;
  };
  // Cell y grows towards the back, so a player facing forward at (10, 5) has the police at larger
  // y. Three cars stand 2, 3 and 4 cells behind, at y 7, 8 and 9; a single car stands at 9.
  const Case cases[] = {
      {{10, 5}, F, 1, {{10, 9}}},       {{10, 5}, F, 3, {{10, 7}, {10, 8}, {10, 9}}},
      {{3, 3}, L, 2, {{6, 3}, {7, 3}}}, {{8, 20}, B, 4, {{8, 19}, {8, 18}, {8, 17}, {8, 16}}},
      {{8, 2}, R, 2, {{5, 2}, {4, 2}}},
  };
  for (const Case& c : cases) {
    // One more car lowers the distance by one, so the row grows towards the player while its last
    // car stays 4 cells away.
    int distance = LevelDesign::POLICE_CAR_MAX_DISTANCE - c.cars;
    for (int n = 0; n < c.cars; ++n) {
      EXPECT_EQ(c.cells[static_cast<size_t>(n)],
                PoliceCarSpawner::GetPolicarStartCoords(c.from, c.direction, n, distance))
          << "car " << n << " of " << c.cars;
    }
  }
  // A diagonal matches none of the four directions. The message prints the vector with one
  // decimal.
  EXPECT_EQ("invalid direction....:(0.7, 0.0, 0.7)", ErrorOf([] {
              PoliceCarSpawner::GetPolicarStartCoords({1, 1}, Vec3(0.7f, 0, 0.7f), 0, 4);
            }));
}

TEST(PoliceCarSpawnerTest, EveryCarOfTheLevelIsPlacedAndConfiguredFromTheLevelAndItsDifficulty) {
  Engine engine;
  LevelMap* map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(
      LevelMapLoader::LoadLevelMapFile(std::string(MIRAGE_TEST_FIXTURES) + "/chase/avenue.csv"));
  auto* scene = GameObject::Create("LevelScene")->AddComponent<SpawnScene>();
  // The spawner is handed the scene and not its parts, so the map, the template and the player car
  // are set on it before the spawn.
  scene->levelMap = map;
  scene->policeCarTemplate = PoliceCarTemplate();
  GameObject* playerObject = GameObject::Create("Player");
  playerObject->AddComponent<PhysicsBody>();
  auto* player = playerObject->AddComponent<PlayerCarController_Easy>();
  scene->playerCar = player;
  player->SetStartValues(scene, F, {2, 10});

  LevelDesign design;
  design.policeCarConfigs = {
      {-0.1f, ChasingType::BehindChasing}, {-0.2f, ChasingType::ForecastChasing}, {-0.4f, ChasingType::BehindChasing}};
  // Three below the maximum for three cars, the same relation as in the test above: the player
  // stands at y 10 and the cars at 12, 13 and 14.
  design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - 3;
  const LevelDifficulty& hard = LevelDifficulty::Hard();
  LevelConfig config(hard, design, 12, std::make_shared<LevelPerformance>(), 0, ScoreDesign(), false);

  std::vector<Ref<PoliceCarController>> cars = PoliceCarSpawner::SpawnPoliceCars(*scene, config, F, {2, 10});
  ASSERT_EQ(3u, cars.size());
  ASSERT_EQ(3u, scene->policeCars.size());
  for (int n = 0; n < 3; ++n) {
    PoliceCarController& car = *cars[static_cast<size_t>(n)];
    EXPECT_EQ(&car, scene->policeCars[static_cast<size_t>(n)].Get());
    EXPECT_EQ(n, car.policeCarNo);
    EXPECT_EQ(Vec2i(2, 12 + n), car.location());
    // Cars alternate between the two sides of the lane: cars 0 and 2 are shifted towards negative
    // x, car 1 towards positive x.
    float side = n % 2 ? 1.0f : -1.0f;
    ExpectNear(map->GetMapCellPosition({2, 12 + n}) + Vec3(side * car.positionOffset, 0, 0),
               car.GetTransform().Position());
    EXPECT_EQ(F, car.carDirection);
    EXPECT_EQ(design.policeCarConfigs[static_cast<size_t>(n)].chasingType, car.chasingType);
    EXPECT_FLOAT_EQ(hard.playerCarSpeed + design.policeCarConfigs[static_cast<size_t>(n)].speedOffset, car.maxSpeed);
    // The top speed differs by car, through its own offset, but the start speed is shared: 0.4
    // below the player's, which equals the lowest of the three offsets.
    EXPECT_FLOAT_EQ(hard.playerCarSpeed - 0.4f, car.startSpeed);
    EXPECT_FLOAT_EQ(hard.policeCarTurnDirectionPreset, car.turnDirectionPreset);
    EXPECT_FLOAT_EQ(hard.policeCarTurnDirectionAnimPercent, car.turnDirectionAnimPercent);
    EXPECT_FLOAT_EQ(hard.policeCarTurnThrottle, car.turnThrottle);
    // A car knows the two others and must not find itself in its own list.
    ASSERT_EQ(2u, car.otherCars.size());
    for (const Ref<PoliceCarController>& other : car.otherCars)
      EXPECT_NE(&car, other.Get());
    EXPECT_EQ(scene, car.levelSceneManager.Get());
  }
  // The cars listen to the scene: a catch reaches every one of them.
  scene->CatchPlayer();
  for (const Ref<PoliceCarController>& car : cars)
    EXPECT_TRUE(car->isPlayerCaught);
}

}  // namespace
}  // namespace mr
