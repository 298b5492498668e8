/*
 * Puts a pack of police cars behind the player in the drive test and sets them moving. Spawn is
 * the entry point: it trims the requested number to the road cells available, builds a level
 * design from the difficulty's table, wraps it in a LevelConfig and hands that to the shared
 * spawner. It also stores the scene, which Update and the catch listener both need, so Update does
 * nothing before Spawn has run. Update then waits for the player's first throttle and passes it on
 * once.
 */
#include "game/level_play/drive_test_police.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_config_manager.h"
#include "game/level_data/level_design_loader.h"
#include "game/level_data/level_difficulty.h"
#include "game/level_play/drive_test_scene_manager.h"
#include "game/level_play/police_car_spawner.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"

namespace mr {
namespace {

// Any difficulty other than Easy and Normal gets the hard table.
const char* TableOf(GameDifficulty difficulty) {
  switch (difficulty) {
    case GameDifficulty::Easy:
      return LevelConfigManager::EASY_TABLE;
    case GameDifficulty::Normal:
      return LevelConfigManager::NORMAL_TABLE;
    default:
      return LevelConfigManager::HARD_TABLE;
  }
}

/// The difficulty's table: the level configuration manager's when the run has one, else read.
std::vector<LevelDesign> LoadTable(GameDifficulty difficulty) {
  if (const LevelConfigManager* manager = LevelConfigManager::instance) {
    const LevelDesignManager& designs = manager->GetLevelDesignManager(difficulty);
    if (designs.IsLoaded()) return designs.levelDesigns;
  }
  try {
    return LevelDesignLoader::LoadLevelDesigns(TableOf(difficulty));
  } catch (const std::exception& e) {
    // A table that can't be read doesn't stop the test: the empty result sends ChooseDesign to its
    // built-in mix.
    Log::Warning(std::string("DriveTest: ") + e.what() + "; the police are a mix of behind and forecast cars");
    return {};
  }
}

}  // namespace

LevelDesign DriveTestPolice::ChooseDesign(const std::vector<LevelDesign>& table, int count, int* levelNo) {
  LevelDesign design;
  // The cap lets a larger request stop at the first level with MAX_POLICE_CARS cars instead of
  // scanning the whole table.
  int wanted = std::min(count, LevelDesign::MAX_POLICE_CARS);
  const LevelDesign* chosen = nullptr;
  int chosenNo = 0;
  // A table shorter than that plays its last level.
  size_t first = table.empty() ? 0 : std::min(table.size() - 1, static_cast<size_t>(FROM_LEVEL - 1));
  for (size_t i = first; i < table.size(); ++i) {
    // The strict comparison keeps the earliest level among equals. With 4 cars wanted and levels
    // 10 to 13 holding 2, 3, 3 and 5, the choice moves from 10 to 11, skips 12 and ends at 13.
    if (!chosen || table[i].policeCars() > chosen->policeCars()) {
      chosen = &table[i];
      chosenNo = static_cast<int>(i) + 1;
    }
    if (chosen->policeCars() >= wanted) break;
  }
  for (int n = 0; n < count; ++n) {
    if (chosen && chosen->policeCars() > 0) {
      // The modulo reuses the level's cars in order: 5 cars from a level with 3 take
      // configurations 0, 1, 2, 0, 1.
      design.policeCarConfigs.push_back(chosen->policeCarConfigs[static_cast<size_t>(n % chosen->policeCars())]);
    } else {
      ChasingType type = n % 2 == 0 ? ChasingType::BehindChasing : ChasingType::ForecastChasing;
      // Speed offsets run 0, -0.1, -0.2, -0.3 and repeat, so behind cars get 0 or -0.2 and
      // forecast cars -0.1 or -0.3.
      design.policeCarConfigs.push_back({-0.1f * static_cast<float>(n % 4), type});
    }
  }
  // A larger pack gets a smaller minimum distance, but never less than 1.
  design.policeCarMinDistance = std::max(1, LevelDesign::POLICE_CAR_MAX_DISTANCE - count);
  if (chosen) {
    design.coins = chosen->coins;
    design.golds = chosen->golds;
  }
  if (levelNo) *levelNo = chosen ? chosenNo : 0;
  return design;
}

// Counts the unbroken run of usable places from car 0: if the fourth place is off the road the
// result is 3, even when the fifth is on it.
int DriveTestPolice::CarsThatFit(const LevelMap& map, Vec2i start, const Vec3& direction, int count) {
  int distance = std::max(1, LevelDesign::POLICE_CAR_MAX_DISTANCE - count);
  for (int n = 0; n < count; ++n) {
    Vec2i cell = PoliceCarSpawner::GetPolicarStartCoords(start, direction, n, distance);
    // The bounds test comes first, so GetMapCell is only asked for cells inside the map.
    const LevelMapCell* c = map.IsInside(cell) ? map.GetMapCell(cell) : nullptr;
    if (!c || c->BlockType() != MapBlockType::Road) return n;
  }
  return count;
}

void DriveTestPolice::Spawn(DriveTestSceneManager& manager) {
  if (policeCount <= 0 || !manager.playerCar || !manager.levelMap) return;
  scene = &manager;
  PlayerCarController& player = *manager.playerCar;
  Vec2i start = player.location();
  int count = CarsThatFit(*manager.levelMap, start, player.carDirection, policeCount);
  if (count < policeCount) {
    Log::Warning("DriveTest: only " + std::to_string(count) + " of " + std::to_string(policeCount) +
                 " police cars fit on the road behind the start " + start.ToString());
  }
  if (count == 0) return;
  int levelNo = 0;
  LevelDesign design = ChooseDesign(LoadTable(manager.difficulty), count, &levelNo);
  const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(manager.difficulty);
  // The built-in mix reports level 0, which is raised to 1 here; the log below still shows 0.
  config = std::make_shared<LevelConfig>(preset, design, std::max(1, levelNo), nullptr, 0, ScoreDesign(), false);
  // The spawner call has no template argument, so the scene must hold it beforehand.
  manager.policeCarTemplate = policeCarTemplate;
  PoliceCarSpawner::SpawnPoliceCars(manager, *config, player.carDirection, start);

  std::string kinds;
  for (int n = 0; n < count; ++n) {
    if (n > 0) kinds += ' ';
    kinds += config->GetChasingType(n) == ChasingType::ForecastChasing ? 'F' : 'B';
    kinds += Format::F(config->GetPoliceCarSpeed(n), 2);
  }
  Log::Info("DriveTest: " + std::to_string(count) + " police cars as in level " + std::to_string(levelNo) + " (" +
            kinds + ")");
  Engine::Current().SetSummaryValue("police", std::to_string(count));
  // The cars are looked up when the catch happens, and empty references are skipped.
  manager.PlayerGotCaught.Subscribe(this, [this] {
    if (!scene) return;
    for (const Ref<PoliceCarController>& car : scene->policeCars) {
      if (car) car->FadeOutSiren(SIREN_FADE_AFTER_CATCH);
    }
  });
}

void DriveTestPolice::Update() {
  // The police drive off with the player's car, as they do when a level's fade-in ends.
  DriveTestSceneManager* manager = scene.Get();
  if (throttleGiven || !manager || !manager->playerCar || manager->playerCar->throttle <= 0) return;
  // Set once, so later frames don't overwrite the throttle of the police cars.
  throttleGiven = true;
  for (const Ref<PoliceCarController>& car : manager->policeCars) {
    if (car) car->throttle = 1;
  }
}

}  // namespace mr
