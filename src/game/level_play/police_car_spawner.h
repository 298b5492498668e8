// Puts a level's police cars on the map: a copy of the scene's police car template for each car
// of the level design, in consecutive cells behind the player's start cell, facing the player's
// heading, each configured with its chase kind and speeds from the level and its turn values from
// the difficulty. The level scenes call SpawnPoliceCars when a level (re)starts.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelConfig;
class LevelSceneManager;
class PoliceCarController;

class PoliceCarSpawner {
 public:
  /// The cell order + distance steps behind fromCoords, against direction; "invalid
  /// direction....:" and the vector for anything but a grid direction. The cells are not checked.
  static Vec2i GetPolicarStartCoords(Vec2i fromCoords, const Vec3& direction, int order, int distance);

  /// Creates the level's police cars from scene.policeCarTemplate behind startCoords (the
  /// player's start, heading direction), fills scene.policeCars (index = car number), gives every
  /// car the others, and returns them.
  static std::vector<Ref<PoliceCarController>> SpawnPoliceCars(LevelSceneManager& scene, const LevelConfig& levelConfig,
                                                               const Vec3& direction, Vec2i startCoords);
};

}  // namespace mr
