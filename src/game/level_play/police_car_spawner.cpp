/*
 * Computes start cells in a row behind the player and fills them with police cars built from the
 * scene's template. SpawnPoliceCars runs in two passes: the first creates and configures each car,
 * the second gives every car the finished list. The scene's policeCars list is refilled on the
 * way, and a copy of it is returned.
 */
#include "game/level_play/police_car_spawner.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/level_data/level_config.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/grid_direction.h"

namespace mr {

Vec2i PoliceCarSpawner::GetPolicarStartCoords(Vec2i fromCoords, const Vec3& direction, int order, int distance) {
  // With distance 2, cars 0, 1 and 2 get k = 2, 3 and 4; for a player at (9,5) heading Forward
  // they stand at (9,7), (9,8) and (9,9).
  int k = order + distance;
  switch (GridDirection::IndexOf(direction)) {
    case 0:
      return {fromCoords.x, fromCoords.y + k};  // Forward: behind is further down the rows
    case 1:
      return {fromCoords.x, fromCoords.y - k};
    case 2:
      return {fromCoords.x + k, fromCoords.y};
    case 3:
      return {fromCoords.x - k, fromCoords.y};
    default:
      throw Error("invalid direction....:" + Format::Vector(direction));
  }
}

std::vector<Ref<PoliceCarController>> PoliceCarSpawner::SpawnPoliceCars(LevelSceneManager& scene,
                                                                        const LevelConfig& levelConfig,
                                                                        const Vec3& direction, Vec2i startCoords) {
  int count = levelConfig.policeCars();
  const LevelDifficulty& preset = levelConfig.levelDifficulty;
  // Which side counts as behind follows the heading the player's car has at this moment, so that
  // car should be set up before this call. The direction argument stands in when the scene has no
  // player car.
  Vec3 playerDirection = scene.playerCar ? scene.playerCar->carDirection : direction;
  std::vector<PoliceCarController*> cars;
  // Starting from an empty list keeps index and car number equal when a level is started again.
  scene.policeCars.clear();
  for (int n = 0; n < count; ++n) {
    GameObject* object = Instantiate(scene.policeCarTemplate);
    auto* car = object->GetComponent<PoliceCarController>();
    if (!car) throw Error("police car template has no PoliceCarController.");
    Vec2i cell = GetPolicarStartCoords(startCoords, playerDirection, n, levelConfig.policeCarMinDistance());
    car->SetStartValues(n, &scene, direction, cell);
    car->chasingType = levelConfig.GetChasingType(n);
    car->maxSpeed = levelConfig.GetPoliceCarSpeed(n);
    // One common start speed for all cars; only maxSpeed differs from car to car.
    car->startSpeed = levelConfig.minPoliceCarSpeed();
    car->turnDirectionPreset = preset.policeCarTurnDirectionPreset;
    car->turnDirectionAnimPercent = preset.policeCarTurnDirectionAnimPercent;
    car->turnThrottle = preset.policeCarTurnThrottle;
    cars.push_back(car);
    scene.policeCars.push_back(car);
  }
  for (PoliceCarController* car : cars)
    car->SetPoliceCars(cars);
  return scene.policeCars;
}

}  // namespace mr
