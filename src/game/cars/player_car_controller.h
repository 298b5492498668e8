// The player's car, whatever its handling: the turn animation object, the catch and its roll,
// the first-turn and automatic-driving flags, the on-screen steering wheel, the enabling of the
// turn buttons and the description of the current turn that the police chase reads. The level
// scene forwards the turn buttons' taps to TurnLeft / TurnRight of the handling in use.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_controller.h"
#include "game/cars/car_turn_animation.h"
#include "game/level/turn_anim_info.h"
#include "game/level_data/game_difficulty.h"

namespace mr {

class GameObject;
class MapBlock;

class PlayerCarController : public CarController {
 public:
  /// Roll of the body when the police catch the car, degrees.
  static constexpr float CAUGHT_ROLL_ANGLE = 15.0f;
  static constexpr float CAUGHT_ROLL_DURATION = 1.0f;

  /// Raised after a turn that leaves the car heading "Forward" or "Back" (the camera follows).
  Event<Vec3> PlayerCamPosChangeRequired;
  /// Played at each turn start.
  AudioClipPtr tireSkidAudioClip;
  /// Set when the car passes the end point: it turns by itself at every intersection again.
  bool autoDrivingMode = false;
  /// Created when first activated and reused for every turn.
  std::unique_ptr<CarTurnAnimation> turnAnim;
  /// The roll when caught.
  std::unique_ptr<CarBodyRollAnimation> rollAnim;
  /// A turn has ended since the level started.
  bool didFirstTurn = false;
  /// Caught by the police: no more movement, animation or steering.
  bool isCaught = false;

  /// Takes the physics body (rotation frozen) and creates the roll; subclasses add turnAnim.
  void Start() override;
  virtual void TurnLeft() = 0;
  virtual void TurnRight() = 0;

  /// The base placement, then both turn buttons off.
  void SetStartValues(LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords) override;
  /// Ends any turn and roll, forgets the first turn, the catch and the stuck state, turns both
  /// buttons off and places the car (autoDrivingMode is kept).
  void ResetStartPosition(const Vec3& direction, Vec2i startCoords) override;
  void PlayerGotCaught() override { isCaught = true; }
  bool IsCaught() const { return isCaught; }
  /// The running turn's record, or a not-turning one for currBlock and carDirection.
  TurnAnimInfo GetTurnAnimInfo() const;
  /// Enables each turn button whose side block allows movement to.
  void SetTurnButtonEnable(MapBlock* block);
  /// The wheels, then the scene's steering wheel (twice the angle, the other way round).
  void UpdateSteer() override;

 protected:
  void StartCaughtRoll();
  /// The tyre skid, when sound effects are on.
  void PlayTireSkid();
  /// The game difficulty of the scene's level; Easy without a level configuration.
  GameDifficulty Difficulty() const;
  /// Reports a touched "Item" (by its type: gold, banana, diamond or coin), "Key" or "EndPoint"
  /// to the scene; passing the end point also sets autoDrivingMode. True when it was the end
  /// point and the road ends right behind it (currBlock is a wall block ahead), where the car
  /// must turn by itself at once.
  bool ReportPickUpOrGoal(GameObject& object);
  /// The block of the cell under the front end when it is a road other than currBlock.
  MapBlock* RoadUnderFrontEnd() const;
  void PauseWheelDust();
  void ResumeWheelDust();

 private:
  Routine CaughtRoll();
};

}  // namespace mr
