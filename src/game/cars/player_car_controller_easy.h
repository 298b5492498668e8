// The player's car for the Easy and Normal difficulties. A turn is accepted only while the car
// is inside the turn zone of the intersection ahead (or stands at a wall); it is always a Bezier
// drift turn fitted to the intersection and rated Perfect. Before the first turn, and after the
// end point, the car turns by itself at every intersection. The turn zone of the next
// intersection lights up after each turn and each intersection passed.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/cars/player_car_controller.h"

namespace mr {

class CarAnimation_BezierTurn;
class GameObject;
class MapBlock;

class PlayerCarController_Easy : public PlayerCarController {
 public:
  /// The distance given to an automatic turn: the curve starts at once and ends half a unit
  /// further along the new road than a turn at the zone's centre.
  static constexpr float AUTOMATIC_TURN_DISTANCE = -0.25f;

  /// The next intersection ahead whose turn zone is shown; none when there is none.
  Ref<MapBlock> turnPointBlock;
  /// The turn zone last entered: the reference for the turn distance.
  Ref<GameObject> turnZone;

  void Start() override;
  void TurnLeft() override;
  void TurnRight() override;
  /// Signed distance along movingDir (snapped to its axis) from the front end to the turn
  /// zone's centre, positive while it lies ahead; 0.5 before any zone was entered.
  float GetDistanceToTurnZone(const Vec3& movingDir) const;
  bool IsInAnimation() const override;
  CarAnimation_BezierTurn* BezierTurn() const { return bezierTurn; }

  void TurnAnimationStarted(CarTurnAnimation& anim) override;
  void TurnAnimationEnded(CarTurnAnimation& anim) override;
  /// A second pause without a resume is logged as an error and pauses again.
  void Pause() override;
  /// A resume without a pause is logged as an error and resumes anyway.
  void Resume() override;

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void RequestTurn(const Vec3& sense);
  /// A turn the player did not ask for, at block, in a random open sense.
  void AutomaticTurn(MapBlock* block, float zoneDistance);
  void EnteredBlock(MapBlock* block);
  void PassedIntersection();
  /// Lights the turn zone of the next intersection along the direction of travel.
  void PrepareNextIntersection();
  void HitWall();

  CarAnimation_BezierTurn* bezierTurn = nullptr;  // owned by turnAnim
};

}  // namespace mr
