// What the cars and the turn buttons of a level may ask of the scene they play in, and what they
// report back to it. The cars take the map and the level configuration from it, subscribe to its
// start and catch notifications, ask it where the player is and how it turns, and report every
// pick-up, turn, catch and the end point; the player car opens and closes the turn buttons
// through it. The level scene manager implements it; the cars know nothing else of the scene.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/level/turn_anim_info.h"
#include "game/level_data/chasing_type.h"
#include "game/level_data/turn_quality.h"
#include "game/map/vec2i.h"

namespace mr {

class GameObject;
class LevelConfig;
class LevelMap;
class LevelMapCell;
class MapBlock;
namespace ui {
class TurnButton;
}  // namespace ui

/// The police car whose touch made a catch: its number in the level and how it chases.
struct PoliceCatch {
  int policeCarNo = -1;
  ChasingType chasingType = ChasingType::BehindChasing;
};

class LevelSceneContract : public Behaviour {
 public:
  /// The level being played; the player car reads its difficulty.
  std::shared_ptr<LevelConfig> levelConfig;
  Ref<LevelMap> levelMap;
  /// Raised when the start countdown runs out; every car subscribes when placed.
  Event<> LevelStarted;
  /// Raised by CatchPlayer; every car subscribes when placed.
  Event<> PlayerGotCaught;
  /// The on-screen steering wheel the player car turns with its steering.
  Ref<GameObject> steeringWheel;
  Ref<ui::TurnButton> leftTurnButton;
  Ref<ui::TurnButton> rightTurnButton;

  // Reports of the cars and the turn buttons ----------------------------------------------------
  /// A police car caught the player: raises PlayerGotCaught.
  virtual void CatchPlayer();
  /// The police car that made the last catch, which tells it just before CatchPlayer (number -1
  /// before any catch): the level's log and the balance simulator say who catches the player.
  PoliceCatch lastCatch;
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

  // Questions of the cars about the player's car -------------------------------------------------
  virtual Vec2i GetPlayerMapCoordinates() const = 0;
  /// The player car's current turn, or its implied one when it drives straight.
  virtual TurnAnimInfo GetPlayerTurnAnimInfo() const = 0;
  virtual bool DidPlayerCarFirstTurn() const = 0;
  virtual bool IsPlayerCaught() const = 0;

  LevelMapCell* GetMapCell(const Vec3& position) const;
  bool IsLeftTurnButtonEnable() const;
  bool IsRightTurnButtonEnable() const;
};

}  // namespace mr
