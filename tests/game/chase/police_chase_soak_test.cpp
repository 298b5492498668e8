// A long chase on every shipped desert map: a player that turns at random at every crossing,
// four police cars of mixed kinds after it, and every car put back on its start after a catch.
// The police must keep catching the player, never stand still for long, and never disagree with
// their own plans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/chase/police_car_controller.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/level_data/level_config.h"
#include "game/level_play/police_car_spawner.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "police_test_support.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SECONDS = 60;

struct Soak {
  int catches = 0;
  float longestStill[4] = {};
  size_t errors = 0;
  std::string firstError;
};

Soak RunChase(const std::string& mapFile, uint64_t seed) {
  Engine engine;
  Random::Seed(seed);
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  LevelMap* map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(mapFile);
  auto* scene = GameObject::Create("LevelScene")->AddComponent<test::TestLevelScene>();
  scene->levelMap = map;
  scene->policeCarTemplate = PoliceCarTemplate();
  StartPoint start = map->GetRandomStartPoint();

  GameObject* car = GameObject::Create("PlayerCar");
  car->SetTag("Player");
  car->AddComponent<PhysicsBody>();
  auto* box = car->AddComponent<BoxCollider>();
  box->SetCenter({0, 0.3f, 0});
  box->SetSize({0.76f, 0.6f, 1.5f});
  auto* player = car->AddComponent<PlayerCarController_Easy>();
  player->autoDrivingMode = true;
  scene->playerCar = player;
  player->SetStartValues(scene, start.direction, start.mapCoords);

  LevelDesign design;
  design.policeCarConfigs = {{-0.1f, ChasingType::BehindChasing},
                             {-0.2f, ChasingType::ForecastChasing},
                             {-0.3f, ChasingType::BehindChasing},
                             {-0.4f, ChasingType::ForecastChasing}};
  design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - 4;
  LevelConfig config(LevelDifficulty::Normal(), design, 16, std::make_shared<LevelPerformance>(), 0, ScoreDesign(),
                     false);
  player->maxSpeed = config.playerCarSpeed();
  PoliceCarSpawner::SpawnPoliceCars(*scene, config, start.direction, start.mapCoords);
  auto restart = [&] {
    player->ResetStartPosition(start.direction, start.mapCoords);
    player->throttle = 1;
    for (size_t n = 0; n < scene->policeCars.size(); ++n) {
      Vec2i cell = PoliceCarSpawner::GetPolicarStartCoords(start.mapCoords, start.direction, static_cast<int>(n),
                                                           config.policeCarMinDistance());
      scene->policeCars[n]->ResetStartPosition(start.direction, cell);
      scene->policeCars[n]->throttle = 1;
    }
    scene->LevelStarted.Invoke();
  };
  engine.RunFrame(FRAME);
  restart();

  LogCapture log(LogLevel::Error);
  Soak soak;
  Vec3 last[4];
  int still[4] = {};
  for (int frame = 0; frame < SECONDS * 60; ++frame) {
    engine.RunFrame(FRAME);
    for (int n = 0; n < 4; ++n) {
      Vec3 p = scene->policeCars[static_cast<size_t>(n)]->GetTransform().Position();
      still[n] = p == last[n] ? still[n] + 1 : 0;
      soak.longestStill[n] = std::max(soak.longestStill[n], static_cast<float>(still[n]) * FRAME);
      last[n] = p;
    }
    if (scene->catches > soak.catches) {
      soak.catches = scene->catches;
      restart();
    }
  }
  for (const LogCapture::Line& line : log.Lines()) {
    // The police cars' own messages; the player's car has its own tests.
    if (line.text.rfind("PoliceCar", 0) != 0) continue;
    if (soak.errors++ == 0) soak.firstError = line.text;
  }
  return soak;
}

TEST(PoliceChaseSoakTest, OnEveryDesertMapThePoliceKeepCatchingAndNeverStandStillForLong) {
  for (const char* file : {"DesertMap_01.csv", "DesertMap_02.csv", "DesertMap_03.csv", "DesertMap_04.csv",
                           "DesertMap_05.csv", "DesertMap_06.csv"}) {
    Soak soak = RunChase(file, 7);
    EXPECT_GE(soak.catches, 2) << file;
    for (int n = 0; n < 4; ++n) {
      // A car held up escapes after the stuck interval, so nothing stands much longer than that.
      EXPECT_LT(soak.longestStill[n], 2.0f) << file << " car " << n;
    }
    EXPECT_EQ(0u, soak.errors) << file << ": " << soak.firstError;
  }
}

}  // namespace
}  // namespace mr
