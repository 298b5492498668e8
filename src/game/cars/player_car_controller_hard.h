// The player's car for the Hard and Extreme difficulties. A turn request starts a drift turn at
// once, wherever the car is: how far the front end still is from the next intersection's centre
// decides the turn's angle and its rating, and a badly timed turn ends against a building. Wall
// hits are resolved by a recovery slide onto a road's centre line; a car that hits a wall
// head-on, or stands still too long, is stuck until the next turn request turns it away.
// Before the first turn, and after the end point, it turns by itself at every intersection.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/cars/path_recover_animation.h"
#include "game/cars/player_car_controller.h"
#include "game/level/turn_type.h"
#include "game/level_data/game_difficulty.h"
#include "game/level_data/turn_quality.h"

namespace mr {

class CarAnimation_DriftTurn;
class MapBlock;

// The family's name with its suffix.
// NOLINTNEXTLINE(readability-identifier-naming)
class PlayerCarController_Hard : public PlayerCarController {
 public:
  /// Duration every turn of this car is started with (seconds; the heading swing itself always
  /// lasts 0.7 s, the direction sweep takes turnDirectionAnimPercent of it).
  static constexpr float TURN_DURATION = 1.0f;
  /// The swerve towards a crossing's closed side, and Extreme's turn from too far away.
  static constexpr float SIDE_COLLISION_ANGLE = 60.0f;
  /// Extreme: the distances between which a request makes a clean 90 degree turn (angles from
  /// 80 to 100 count as 90).
  static constexpr float EXTREME_CLEAN_FROM = 2.0f / 3.0f;
  static constexpr float EXTREME_CLEAN_TO = 1.0f + 10.0f / 58.0f;

  void Start() override;
  /// Also ends a running recovery.
  void ResetStartPosition(const Vec3& direction, Vec2i startCoords) override;
  void TurnLeft() override;
  void TurnRight() override;

  /// The angle, type and rating of a turn requested at distance (signed, from the front end to
  /// the turning point's centre, positive while it lies ahead) on this car's difficulty.
  void DecideTurnAngle(float distance, TurnQuality& turnQuality, TurnType& turnType, float& turnAngle) const;
  static void DecideTurnAngle(GameDifficulty difficulty, float distance, TurnQuality& turnQuality, TurnType& turnType,
                              float& turnAngle);

  /// The distance a turn request measures now (see DecideTurnAngle) and the intersection it
  /// belongs to; -1 and nullptr when there is none ahead.
  float GetTurnDistance(MapBlock*& turningPointBlock) const;
  /// Where a good player taps, for a bot or a scripted run: tap on the first frame (of
  /// frameSeconds) in which GetTurnDistance() is at or below this, and the turn is a clean
  /// quarter turn (rated Normal on Hard; every Extreme turn rates TooLate) that ends on the new
  /// road's centre line, or as near as the Extreme step allows. It follows from the car's speed, its turn presets and where its
  /// front end sits.
  float GetIdealTurnDistance(float frameSeconds) const;
  /// The same for given car values: frontEndOffset is the front end's distance ahead of the
  /// car's origin, stepSeconds the longest time between two looks at the distance (the frame or
  /// the physics step, whichever is longer).
  static float IdealTurnDistance(GameDifficulty difficulty, float speed, float turnDirectionPreset,
                                 float turnDirectionAnimPercent, float frontEndOffset, float stepSeconds);
  /// How far along its heading the car's origin travels while a turn sweeps its direction of
  /// travel through 90 degrees at full throttle.
  static float TurnForwardTravel(float speed, float turnDirectionPreset, float turnDirectionAnimPercent);

  /// Whether touching newBlock's trigger is a block change: always from none and into a
  /// neighbour; into a block farther away only once the front end has left currBlock or is in
  /// newBlock (a drift sweeps the body over a corner's other blocks).
  bool IsValidForNextBlock(MapBlock* currBlock, MapBlock* newBlock) const;
  /// While a turn or a recovery runs.
  bool IsInAnimation() const override;

  /// A wall or building hit; which of the two resolutions below follows (if any).
  void Collision(const mr::Collision& collision);
  /// A wall hit in a drift turn: the turn becomes a recovery onto its destination heading.
  /// n is the contact normal snapped to the grid.
  void Collision_TA(MapBlock* collBlock, const Vec3& n);
  /// A wall hit while driving straight: stuck when head-on, else a recovery onto the grid.
  void Collision_NORA_NOTA(MapBlock* collBlock, const Vec3& n);

  void TurnAnimationEnded(CarTurnAnimation& anim) override;
  /// "already paused." when paused already.
  void Pause() override;
  /// "cannot resume." when not paused.
  void Resume() override;

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const mr::Collision& collision) override;

  CarAnimation_DriftTurn* DriftTurn() const { return driftTurn; }
  PathRecoverAnimation* RecoverAnim() const { return recoverAnim.get(); }

 private:
  void RequestTurn(const Vec3& sense);
  void EnteredBlock(MapBlock* block);
  /// A turn the player did not ask for, at block, in a random open sense.
  void AutomaticTurn(MapBlock* block);
  /// Starts the automatic turn of the crossing entered once the car is where it turns cleanly.
  void UpdatePendingAutomaticTurn();
  /// The front end's distance ahead of the car's origin.
  float FrontEndOffset() const;
  void StartDriftTurn(TurnType type, const Vec3& startDirection, const Vec3& sense, float angle);
  void StartRecovery(TurnType type, const Vec3& sense, float angle, float duration);
  void DetectStuck();
  void OpenButtonsToEscape();
  void MoveInRecovery();

  std::unique_ptr<PathRecoverAnimation> recoverAnim;
  CarAnimation_DriftTurn* driftTurn = nullptr;  // owned by turnAnim
  /// The crossing entered before the first turn (or after the end point) whose automatic turn
  /// waits for the car to come near enough.
  Ref<MapBlock> pendingAutomaticTurn;
};

}  // namespace mr
