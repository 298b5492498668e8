// One row of a level-design table: the police cars that chase the player (speed offset and
// chase kind of each), and the coins, gold bars and safes laid out in the level. Built by the
// table loader, or by a scene that makes its own level (the tutorial).
#pragma once

#include <vector>

#include "game/level_data/chasing_type.h"

namespace mr {

enum class LevelMission : int32_t { FindKey_PassEndPoint = 0 };

/// One police car of a level.
struct PoliceCarConfig {
  /// Added to the player car's speed to give this car's top speed; negative is slower.
  float speedOffset = 0;
  ChasingType chasingType = ChasingType::BehindChasing;
};

struct LevelDesign {
  /// Farthest police car from the player's start cell, in cells.
  static constexpr int POLICE_CAR_MAX_DISTANCE = 5;
  static constexpr int MAX_POLICE_CARS = 4;

  LevelMission mission = LevelMission::FindKey_PassEndPoint;
  /// 1 to 4 cars, in table column order.
  std::vector<PoliceCarConfig> policeCarConfigs;
  /// Cells between the player's start cell and the nearest police car: 5 - number of cars.
  int policeCarMinDistance = POLICE_CAR_MAX_DISTANCE;
  int coins = 0;
  int golds = 0;
  /// Carried with the design; no level lays safes out yet.
  int safes = 0;
  int diamonds = 0;
  int bananas = 0;

  int policeCars() const { return static_cast<int>(policeCarConfigs.size()); }
};

}  // namespace mr
