// The turn of the easy-handling car: fitted to the intersection, it cannot go wrong. Requested
// well before the turn zone's centre, the car first drives straight on until its front end is
// half a unit before the centre (the approach); then it follows a cubic Bezier curve through
// the crossing for one second while its heading swings through 90 degrees with an overshoot,
// the wheels steer and the body rolls. The owner moves the car to GetCurvePoint() every step.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/cars/bezier_curve_interpolator.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_direction_animation.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/steer_animation.h"
#include "game/level_data/game_difficulty.h"
#include "game/map/vec2i.h"

namespace mr {

class MapBlock;

// The family's name with its suffix.
// NOLINTNEXTLINE(readability-identifier-naming)
class CarAnimation_BezierTurn : public CarTurnAnimation {
 public:
  /// The curve starts this far (world units) before the turn zone's centre.
  static constexpr float CURVE_START_DISTANCE = 0.5f;
  /// Seconds on the curve.
  static constexpr float CURVE_DURATION = 1.0f;

  explicit CarAnimation_BezierTurn(CarController& car);

  CarDirectionAnimation directionAnim;
  SteerAnimation steerAnim;
  CarBodyRollAnimation rollAnim;
  BezierCurveInterpolator bezierCurve;
  Vec3 finalDirection = Vec3::Forward();
  /// 0 while approaching, 1 on the curve.
  int phase = 0;
  float phase0Duration = 0;
  float phase1Duration = CURVE_DURATION;
  Ref<MapBlock> turnBlock;
  Vec3 startDirection = Vec3::Forward();
  Vec3 turnDirection = Vec3::Left();
  GameDifficulty difficulty = GameDifficulty::Easy;
  float turnZoneDistance = 0;

  /// startDirection: the car's direction of travel; turnDirection: "Left" or "Right";
  /// turnZoneDistance: signed distance from the front end to the zone's centre (positive while
  /// it lies ahead). A turn that is running is replaced.
  void StartAnimation(MapBlock* block, const Vec3& startDir, const Vec3& turnDir, GameDifficulty gameDifficulty,
                      float zoneDistance);
  /// Where the car must stand in the current physics step; "NOT IN ANIMATION..." when idle.
  Vec3 GetCurvePoint() const;
  /// Sets the four control points from the turn cell, the exit cell and the distance.
  void SetBezierCurvePoints(MapBlock* startBlock, const Vec3& carDir, const Vec3& turnDir,
                            GameDifficulty gameDifficulty, float zoneDistance);
  /// The intersection the curve goes through: startBlock's cell when it is one, else the next
  /// cell along carDir.
  Vec2i TurnCell(const MapBlock* startBlock, const Vec3& carDir) const;

  void UpdateAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::DriftTurn; }
  /// Only stops the turn; its component animations keep their state.
  void AbortAnimation() override { inAnimation = false; }
  /// Not supported: raises an error.
  void CompleteAnimation() override;
  void PauseAnimation() override;
  void ResumeAnimation() override;

 private:
  void StartCurve();
};

}  // namespace mr
