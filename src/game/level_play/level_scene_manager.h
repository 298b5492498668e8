// The base of every playable scene's manager: what a level holds at run time (the map, the player
// car, the police cars, the items, the start countdown) and the set-up work the level scenes
// share. It answers the cars' questions about the player from its player car; each concrete scene
// decides what the cars' and buttons' reports do.
#pragma once

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "game/level/level_scene_contract.h"

namespace mr {

class CarController;
class Item;
class LevelMapGenerator;
class PlayerCarController;
class PoliceCarController;

class LevelSceneManager : public LevelSceneContract {
 public:
  /// Map files this scene may play.
  std::vector<std::string> mapFiles;
  Ref<LevelMapGenerator> mapGenerator;
  /// Parent of every laid-out item.
  Ref<GameObject> itemHolder;
  /// Every laid-out item, end point included.
  std::vector<Ref<Item>> itemList;
  Prefab carTemplate_Easy;
  Prefab carTemplate_Hard;
  Ref<PlayerCarController> playerCar;
  Prefab policeCarTemplate;
  /// Index = police car number.
  std::vector<Ref<PoliceCarController>> policeCars;
  /// Seconds of the start countdown.
  float levelStartSec = 3;
  /// Seconds left of it.
  float currStartSec = 0;
  /// The cars are paused by the scene.
  bool isPaused = false;

  Vec2i GetPlayerMapCoordinates() const override;
  TurnAnimInfo GetPlayerTurnAnimInfo() const override;
  bool DidPlayerCarFirstTurn() const override;
  bool IsPlayerCaught() const override;
  CarController* GetPlayer() const;
  void AddItem(Item* item);

  /// One step of the start countdown (called each frame while it runs): at 0 the level starts
  /// (LevelStarted) and its play time begins.
  void UpdateLevelStartSec();
};

}  // namespace mr
