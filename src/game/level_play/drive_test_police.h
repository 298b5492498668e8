// The police of the developer scene "DriveTest" (--police N): N police cars from the police car
// template behind the player's start, placed as the level scenes place them, with the chase
// kinds and speed offsets of a level of the difficulty's table (the first level from 10 on with
// enough cars). They get their throttle with the player's car; after a catch their sirens fade.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "game/level_data/game_difficulty.h"
#include "game/level_data/level_design.h"

namespace mr {

class DriveTestSceneManager;
class LevelConfig;
class LevelMap;
class PoliceCarController;
struct Vec3;
struct Vec2i;

class DriveTestPolice : public Behaviour {
 public:
  /// The table level the police are taken from, or the first one after it with enough cars.
  static constexpr int FROM_LEVEL = 10;
  static constexpr float SIREN_FADE_AFTER_CATCH = 1.5f;

  Prefab policeCarTemplate;
  int policeCount = 0;

  /// The police of count cars: the first level of table from FROM_LEVEL on with at least count
  /// cars (or with the most cars, repeated car by car, when no level has that many); an
  /// alternating behind and forecast mix when the table is empty. levelNo receives the level.
  static LevelDesign ChooseDesign(const std::vector<LevelDesign>& table, int count, int* levelNo = nullptr);
  /// How many cars of a pack of count fit behind start (the cells they are placed on are roads).
  static int CarsThatFit(const LevelMap& map, Vec2i start, const Vec3& direction, int count);

  /// Spawns the police behind the scene's player car; called once the map and the car exist.
  void Spawn(DriveTestSceneManager& scene);

  void Update() override;

 private:
  Ref<DriveTestSceneManager> scene;
  std::shared_ptr<LevelConfig> config;
  bool throttleGiven = false;
};

}  // namespace mr
