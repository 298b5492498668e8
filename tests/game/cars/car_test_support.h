// A small headless world for the car tests: an engine with a physics world, a fixture map built
// with the game's templates, a level scene that records every report the cars make, the two
// turn buttons, and the game's own car templates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/turn_button.h"

namespace mr::test {

/// Records what the cars report; turn buttons forward to the player car as in the level scenes.
class RecordingScene : public LevelSceneManager {
 public:
  struct TurnReport {
    Vec2i block;
    TurnQuality quality;
    float time;
  };
  std::vector<TurnReport> turns;
  std::vector<std::string> reports;
  /// Called in the scene's own frame update, which runs before the cars' (the scene is made
  /// first): a tap from here reaches a car the way a player's tap does.
  std::function<void()> onUpdate;

  void Update() override {
    if (onUpdate) onUpdate();
  }

  void LeftTurnClicked() override {
    if (playerCar) playerCar->TurnLeft();
  }
  void RightTurnClicked() override {
    if (playerCar) playerCar->TurnRight();
  }
  void ObtainGold(GameObject*) override { reports.push_back("ObtainGold"); }
  void ObtainBanana(GameObject*) override { reports.push_back("ObtainBanana"); }
  void ObtainCoin(GameObject*) override { reports.push_back("ObtainCoin"); }
  void ObtainDiamond(GameObject*) override { reports.push_back("ObtainDiamond"); }
  void Turned(MapBlock* block, TurnQuality quality) override {
    turns.push_back({block ? block->GetMapCoords() : Vec2i{-1, -1}, quality, Time::GameTime()});
  }
  void GotKey(GameObject*) override { reports.push_back("GotKey"); }
  void PassedEndPoint() override { reports.push_back("PassedEndPoint"); }
  void BestTurnTriggerEntered() override { reports.push_back("BestTurnTriggerEntered"); }
};

/// A car with nothing of its own: tests drive its animations by hand and set its blocks.
class ProbeCar : public CarController {
 public:
  bool IsInAnimation() const override { return false; }
  void Pause() override {}
  void Resume() override {}
  void SetBlocks(MapBlock* previous, MapBlock* current) {
    prevBlock = previous;
    currBlock = current;
  }
  int turnsStarted = 0;
  int turnsEnded = 0;
  void TurnAnimationStarted(CarTurnAnimation& anim) override {
    CarController::TurnAnimationStarted(anim);
    ++turnsStarted;
  }
  void TurnAnimationEnded(CarTurnAnimation& anim) override {
    CarController::TurnAnimationEnded(anim);
    ++turnsEnded;
  }
};

/// A probe car with a body and a front end 0.7 ahead, at the origin facing Forward.
inline ProbeCar* MakeProbeCar() {
  GameObject* object = GameObject::Create("Probe");
  GameObject* front = GameObject::Create("FrontEnd", &object->transform);
  front->transform.SetLocalPosition({0, 0, 0.7f});
  GameObject* body = GameObject::Create("Body", &object->transform);
  auto* probe = object->AddComponent<ProbeCar>();
  probe->frontEnd = front;
  probe->carBody = body;
  return probe;
}

inline std::string CarFixture(const std::string& name) { return std::string(MIRAGE_TEST_FIXTURES) + "/cars/" + name; }

class CarWorld : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  Engine engine;
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  RecordingScene* scene = nullptr;
  LevelMap* map = nullptr;
  ui::TurnButton* left = nullptr;
  ui::TurnButton* right = nullptr;

  void SetUp() override {
    Random::Seed(1);
    TurnZoneController::turnZoneShowUpCount = 0;
  }

  /// Builds a fixture map and a recording scene with two turn buttons.
  void LoadMap(const std::string& fixture, GameDifficulty difficulty = GameDifficulty::Easy) {
    GameObject* generator = CreateMapGenerator();
    map = generator->GetComponent<LevelMapGenerator>()->GenerateLevelMap(
        LevelMapLoader::LoadLevelMapFile(CarFixture(fixture)));
    GameObject* sceneObject = GameObject::Create("Scene");
    scene = sceneObject->AddComponent<RecordingScene>();
    scene->levelMap = map;
    scene->levelConfig = std::make_shared<LevelConfig>(LevelDifficulty::GetLevelDifficulty(difficulty), LevelDesign{},
                                                       1, nullptr, 0, ScoreDesign::NewInstance(0), false);
    left = MakeButton("LeftTurnButton", [this] { scene->LeftTurnClicked(); });
    right = MakeButton("RightTurnButton", [this] { scene->RightTurnClicked(); });
    scene->leftTurnButton = left;
    scene->rightTurnButton = right;
    Frame();
  }

  ui::TurnButton* MakeButton(const std::string& name, std::function<void()> callback) {
    GameObject* object = GameObject::Create(name);
    auto* button = object->AddComponent<ui::TurnButton>();
    button->buttonName = name;
    button->callback = std::move(callback);
    return button;
  }

  /// The game's easy-handling car placed at coords heading direction, standing.
  PlayerCarController_Easy* SpawnEasyCar(Vec2i coords, const Vec3& direction, float speed = 3) {
    GameObject* object = Instantiate(PlayerCarEasyTemplate());
    auto* car = object->GetComponent<PlayerCarController_Easy>();
    car->maxSpeed = speed;
    car->SetStartValues(scene, direction, coords);
    scene->playerCar = car;
    Frame();
    return car;
  }

  /// The game's hard-handling car placed at coords heading direction, standing, with the
  /// difficulty's speed and turn presets.
  PlayerCarController_Hard* SpawnHardCar(Vec2i coords, const Vec3& direction,
                                         GameDifficulty difficulty = GameDifficulty::Hard) {
    GameObject* object = Instantiate(PlayerCarHardTemplate());
    auto* car = object->GetComponent<PlayerCarController_Hard>();
    const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(difficulty);
    car->maxSpeed = preset.playerCarSpeed;
    car->turnDirectionPreset = preset.playerCarTurnDirectionPreset;
    car->turnDirectionAnimPercent = preset.playerCarTurnDirectionAnimPercent;
    car->SetStartValues(scene, direction, coords);
    scene->playerCar = car;
    Frame();
    return car;
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      engine.RunFrame(FRAME);
  }
  void RunSeconds(float seconds) { Frame(static_cast<int>(std::lround(seconds / FRAME))); }
  /// Runs frames until done() holds; false when it did not within the time limit.
  bool RunUntil(const std::function<bool()>& done, float limitSeconds = 20) {
    int frames = static_cast<int>(limitSeconds / FRAME);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  /// A small "EndPoint" trigger standing at position.
  static GameObject* MakeEndPoint(const Vec3& position) {
    GameObject* end = GameObject::Create("EndPoint");
    end->SetTag("EndPoint");
    end->transform.SetPosition(position);
    auto* box = end->AddComponent<BoxCollider>();
    box->SetSize({0.2f, 1, 0.2f});
    box->SetTrigger(true);
    return end;
  }

  Vec3 CellCentre(Vec2i coords) const { return map->GetMapCellPosition(coords); }
  MapBlock* Block(Vec2i coords) const { return map->GetMapCell(coords)->mapBlock.Get(); }
};

}  // namespace mr::test
