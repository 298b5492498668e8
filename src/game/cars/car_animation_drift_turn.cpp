/*
 * Swings the car's heading over a fixed time while the direction sweep, steering and roll run for
 * the duration given at the start. StartAnimation records the turn and starts the components
 * before it tells the car; UpdateAnimation advances them until the swing has ended, then completes
 * them, sets the direction to drive on in and reports the end.
 */
#include "game/cars/car_animation_drift_turn.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "game/cars/car_controller.h"
#include "game/map/utility.h"

namespace mr {

CarAnimation_DriftTurn::CarAnimation_DriftTurn(CarController& car)
    : CarTurnAnimation(car), directionAnim(car), steerAnim(car), rollAnim(car) {
  interpolator = std::make_unique<OvershootInterpolator>();
}

void CarAnimation_DriftTurn::StartAnimation(TurnType turnType, Vec2i turnCoords, const Vec3& startDirection,
                                            const Vec3& turnDir, float throttleInTurn, float turnAngleDegrees,
                                            float turnDuration) {
  CarController& car = Car();
  startTime = Now();
  startAngle = CarHeading();
  prevAngle = 0;
  // The swing keeps its own time apart from turnDuration; components still running when it ends
  // are completed then.
  animDuration = SWING_DURATION;
  turnThrottle = throttleInTurn;
  // The sign of the given angle is dropped, so 80 and -80 turn alike and turnDir alone decides the
  // side.
  turnAngle = std::fabs(turnAngleDegrees) * GetAngleSign(turnDir);
  // The record names the clamped direction after the turn, even when the angle itself is not 90
  // degrees.
  Vec3 destination = Utility::ClampDirectionVector2(GetFinalDirection(startDirection, turnDir));
  turnAnimInfo = TurnAnimInfo(turnType, turnCoords, startDirection, turnDir, turnAngleDegrees, destination);
  directionAnim.StartAnimation(turnAngle, turnDuration);
  steerAnim.StartAnimation(turnDuration, GetSteerAngle(turnDir));
  if (!rollAnim.IsInAnimation()) rollAnim.StartAnimation(turnDuration, GetRollAngle(turnDir));
  car.throttle = 1;
  isAborted = false;
  inAnimation = true;
  car.TurnAnimationStarted(*this);
}

void CarAnimation_DriftTurn::UpdateAnimation() {
  CarController& car = Car();
  directionAnim.UpdateAnimation();
  steerAnim.UpdateAnimation();
  rollAnim.UpdateAnimation();
  float t = NormalizedTime();
  float e = interpolator->GetInterpolation(t);
  if (!SwingEnded(t, e)) {
    SetCarHeading(startAngle + e * turnAngle);
    prevAngle = e * turnAngle;
    return;
  }
  SetCarHeading(startAngle + turnAngle);
  directionAnim.CompleteAnimation();
  // An escape ends with the travel direction clamped and the car facing along it. Other turns
  // drive on along the heading reached, so a turn of 80 degrees stays at 80.
  if (turnAnimInfo.turnType == TurnType::StuckEscape) {
    car.movingDirection = Utility::ClampDirectionVector2(car.movingDirection);
    FaceDirection(car.movingDirection);
  } else {
    car.movingDirection = car.GetTransform().Forward();
  }
  steerAnim.CompleteAnimation();
  rollAnim.CompleteAnimation();
  inAnimation = false;
  car.TurnAnimationEnded(*this);
}

// The heading stays where the swing had brought it, and TurnAnimationEnded is not called, so
// whoever aborts has to do what should follow the turn.
void CarAnimation_DriftTurn::AbortAnimation() {
  inAnimation = false;
  isAborted = true;
  directionAnim.AbortAnimation();
  steerAnim.AbortAnimation();
  rollAnim.AbortAnimation();
  Car().movingDirection = Car().GetTransform().Forward();
}

void CarAnimation_DriftTurn::CompleteAnimation() { throw Error("NOT IMPLEMENTED."); }

void CarAnimation_DriftTurn::PauseAnimation() {
  CarAnimation::PauseAnimation();
  directionAnim.PauseAnimation();
  steerAnim.PauseAnimation();
  rollAnim.PauseAnimation();
}

// Each component shifts its own start by the pause, which keeps the sweep, steering and roll in
// step with the swing.
void CarAnimation_DriftTurn::ResumeAnimation() {
  CarAnimation::ResumeAnimation();
  directionAnim.ResumeAnimation();
  steerAnim.ResumeAnimation();
  rollAnim.ResumeAnimation();
}

}  // namespace mr
