// The contract between a level scene and the cars and turn buttons in it. Every playable scene's
// manager derives from LevelSceneManager: the cars take the map and the level configuration from
// it, subscribe to its start and catch notifications, ask it for the player's position and turn,
// and report every pick-up, turn, catch and the end point back to it; the turn buttons call its
// LeftTurnClicked / RightTurnClicked. Each concrete scene decides what the reports do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/cars/turn_anim_info.h"
#include "game/level_data/turn_quality.h"
#include "game/map/vec2i.h"

namespace mr {

class CarController;
class GameObject;
class Item;
class LevelConfig;
class LevelMap;
class LevelMapCell;
class LevelMapGenerator;
class MapBlock;
class PlayerCarController;
class PoliceCarController;
class TurnButton;

class LevelSceneManager : public Behaviour {
 public:
  /// Map files this scene may play.
  std::vector<std::string> mapFiles;
  /// The level being played; the player car reads its difficulty.
  std::shared_ptr<LevelConfig> levelConfig;
  Ref<LevelMap> levelMap;
  Ref<LevelMapGenerator> mapGenerator;
  /// Parent of every laid-out item.
  Ref<GameObject> itemHolder;
  /// Every laid-out item, end point included.
  std::vector<Ref<Item>> itemList;
  /// Raised when the start countdown runs out; every car subscribes when placed.
  Event<> LevelStarted;
  /// Raised by CatchPlayer; every car subscribes when placed.
  Event<> PlayerGotCaught;
  Prefab carTemplate_Easy;
  Prefab carTemplate_Hard;
  Ref<PlayerCarController> playerCar;
  Prefab policeCarTemplate;
  /// Index = police car number.
  std::vector<Ref<PoliceCarController>> policeCars;
  /// The on-screen steering wheel the player car turns with its steering.
  Ref<GameObject> steeringWheel;
  Ref<TurnButton> leftTurnButton;
  Ref<TurnButton> rightTurnButton;
  /// Seconds of the start countdown.
  float levelStartSec = 3;
  /// Seconds left of it.
  float currStartSec = 0;
  /// The cars are paused by the scene.
  bool isPaused = false;

  // Reports of the cars and the turn buttons ----------------------------------------------------
  /// A police car caught the player: raises PlayerGotCaught.
  virtual void CatchPlayer();
  virtual void LeftTurnClicked() = 0;
  virtual void RightTurnClicked() = 0;
  /// Enables or disables each turn button (left first).
  virtual void SetTurnButtonEnable(bool left, bool right);
  virtual void ObtainGold(GameObject* goldObject) = 0;
  virtual void ObtainBanana(GameObject* bananaObject) = 0;
  virtual void ObtainCoin(GameObject* coinObject) = 0;
  virtual void ObtainDiamond(GameObject* diaObject) = 0;
  /// A turn the player asked for, at the intersection block, with its rating.
  virtual void Turned(MapBlock* mapBlock, TurnQuality turnQuality) = 0;
  virtual void GotKey(GameObject* keyObject) = 0;
  virtual void PassedEndPoint() = 0;
  /// The player car touched a "BestTurnTrigger" area; only the tutorial has such areas and acts
  /// on it, every other scene ignores it.
  virtual void BestTurnTriggerEntered() {}

  // Questions of the cars --------------------------------------------------------------------
  Vec2i GetPlayerMapCoordinates() const;
  /// The player car's current turn, or its implied one when it drives straight.
  TurnAnimInfo GetPlayerTurnAnimInfo() const;
  CarController* GetPlayer() const;
  LevelMapCell* GetMapCell(const Vec3& position) const;
  bool DidPlayerCarFirstTurn() const;
  bool IsPlayerCaught() const;
  bool IsLeftTurnButtonEnable() const;
  bool IsRightTurnButtonEnable() const;
  void AddItem(Item* item);

  /// One step of the start countdown (called each frame while it runs): at 0 the level starts
  /// (LevelStarted) and its play time begins.
  void UpdateLevelStartSec();
};

}  // namespace mr
