// One frame of the chase on the largest shipped map (40 x 40 cells): the player's car turning at
// random at every crossing and four police cars of mixed kinds (two behind, two forecasting)
// after it, with the physics steps and contacts of the frame; against the same frame without
// police, so that the police cars' own share shows. A catch puts every car back on its start.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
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
#include "game/level_play/level_scene_manager.h"
#include "game/level_play/police_car_spawner.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"

namespace mr {
namespace {

// Times frames of a level in which a self-driving player car is chased by zero or four police
// cars. Chase builds the map, cars and config once, then Restart places the cars and starts the
// level. A catch travels as a flag: CatchPlayer sets it during RunFrame, then Frame reads it and
// calls Restart, which clears it.
class BenchScene : public LevelSceneManager {
 public:
  bool caught = false;
  void CatchPlayer() override {
    caught = true;
    LevelSceneManager::CatchPlayer();
  }
  // Turn clicks, pickups and the end point do nothing here, so the chase simply goes on.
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

struct Chase {
  Engine engine;
  BenchScene* scene = nullptr;
  StartPoint start;
  std::unique_ptr<LevelConfig> config;

  explicit Chase(int policeCars) {
    Log::SetConsoleLevel(LogLevel::Warning);
    // Seeding before the map and cars are built starts the runs with and without police from the
    // same random sequence.
    Random::Seed(3);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<AudioSystem>());
    LevelMap* map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap("DesertMap_04.csv");
    scene = GameObject::Create("LevelScene")->AddComponent<BenchScene>();
    scene->levelMap = map;
    scene->policeCarTemplate = PoliceCarTemplate();
    start = map->startPoints.front();

    GameObject* car = GameObject::Create("PlayerCar");
    car->SetTag("Player");
    car->AddComponent<PhysicsBody>();
    auto* box = car->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.3f, 0});
    // Half of the 0.6 height is 0.3, the centre's y, so the bottom of the box lies at the car's
    // own y of 0.
    box->SetSize({0.76f, 0.6f, 1.5f});
    auto* player = car->AddComponent<PlayerCarController_Easy>();
    // This engine gets no input system, so the car has to steer itself.
    player->autoDrivingMode = true;
    scene->playerCar = player;
    player->SetStartValues(scene, start.direction, start.mapCoords);

    LevelDesign design;
    const ChasingType kinds[4] = {ChasingType::BehindChasing, ChasingType::ForecastChasing, ChasingType::BehindChasing,
                                  ChasingType::ForecastChasing};
    // policeCars may be at most 4, the length of kinds. The first value steps down by 0.1 a car:
    // 0, -0.1, -0.2, -0.3.
    for (int n = 0; n < policeCars; ++n)
      design.policeCarConfigs.push_back({-0.1f * static_cast<float>(n), kinds[n]});
    design.policeCarMinDistance = LevelDesign::POLICE_CAR_MAX_DISTANCE - policeCars;
    config = std::make_unique<LevelConfig>(LevelDifficulty::Normal(), design, 16, std::make_shared<LevelPerformance>(),
                                           0, ScoreDesign(), false);
    player->maxSpeed = config->playerCarSpeed();
    if (policeCars > 0) PoliceCarSpawner::SpawnPoliceCars(*scene, *config, start.direction, start.mapCoords);
    Restart();
  }

  // Needs config and the spawned police cars, so the constructor calls it last. LevelStarted is
  // invoked once the cars are placed and have throttle 1, so its listeners find them ready.
  void Restart() {
    scene->caught = false;
    scene->playerCar->ResetStartPosition(start.direction, start.mapCoords);
    for (size_t n = 0; n < scene->policeCars.size(); ++n) {
      Vec2i cell = PoliceCarSpawner::GetPolicarStartCoords(start.mapCoords, start.direction, static_cast<int>(n),
                                                           config->policeCarMinDistance());
      scene->policeCars[n]->ResetStartPosition(start.direction, cell);
      scene->policeCars[n]->throttle = 1;
    }
    scene->playerCar->throttle = 1;
    scene->LevelStarted.Invoke();
  }

  int catches = 0;
  void Frame() {
    engine.RunFrame(1.0f / 60.0f);
    // Read after RunFrame has returned, so the cars are not put back in the middle of a frame. In
    // the timed loop the restart is part of the measured cost.
    if (scene->caught) {
      ++catches;
      Restart();
    }
  }
};

void BM_ChaseFrame(benchmark::State& state) {
  Chase chase(static_cast<int>(state.range(0)));
  // 120 frames of 1/60 s make 2 s of game time outside the timing, though catches in them still
  // add to the counter.
  for (int i = 0; i < 120; ++i)
    chase.Frame();  // the chase under way
  for (auto _ : state)
    chase.Frame();
  state.counters["catches"] = chase.catches;
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mr
