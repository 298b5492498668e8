/*
 * Plays a police car's turn by setting the heading itself while four component animations drive
 * travel direction, steering, roll and throttle over the same duration. StartAnimation fixes the
 * start heading and the signed angle, and UpdateAnimation works out each heading from those two
 * and the elapsed share, so rounding does not build up over frames. Running out of time and
 * CompleteAnimation both go through Finish, which notifies the car; AbortAnimation stops
 * everything without that call.
 */
#include "game/cars/policar_car_animation_turn.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "game/cars/car_controller.h"
#include "game/map/grid_direction.h"
#include "game/map/utility.h"

namespace mr {

PolicarCarAnimation_Turn::PolicarCarAnimation_Turn(CarController& car)
    : CarTurnAnimation(car), directionAnim(car), steerAnim(car), rollAnim(car), throttleAnim(car) {}

void PolicarCarAnimation_Turn::StartAnimation(Vec2i turnCoords, const Vec3& startDirection, const Vec3& turnDir,
                                              float throttleInTurn, float turnAngleDegrees, float turnDuration) {
  if (inAnimation) throw Error(std::string(CarAnimationTypeName(GetAnimationType())) + " is not ended.");
  startTime = Now();
  startAngle = CarHeading();
  prevAngle = 0;
  animDuration = turnDuration;
  turnThrottle = throttleInTurn;
  // Only the size of turnAngleDegrees counts here; the sign comes from turnDir, so 90 and -90 give
  // the same turn.
  turnAngle = std::fabs(turnAngleDegrees) * GetAngleSign(turnDir);
  Vec3 destination = Utility::ClampDirectionVector(GridDirection::Rotate(startDirection, turnAngle));
  turnAnimInfo = TurnAnimInfo(TurnType::TPDistance, turnCoords, startDirection, turnDir, turnAngleDegrees, destination);
  directionAnim.StartAnimation(turnAngle, turnDuration);
  steerAnim.StartAnimation(turnDuration, GetSteerAngle(turnDir));
  rollAnim.StartAnimation(turnDuration, GetRollAngle(turnDir));
  throttleAnim.StartAnimation(turnDuration, throttleInTurn);
  // Set before the car is notified, so a callback that asks finds the turn running.
  inAnimation = true;
  Car().TurnAnimationStarted(*this);
}

void PolicarCarAnimation_Turn::UpdateAnimation() {
  directionAnim.UpdateAnimation();
  steerAnim.UpdateAnimation();
  rollAnim.UpdateAnimation();
  throttleAnim.UpdateAnimation();
  float t = NormalizedTime();
  if (t < 1.0f) {
    // With startAngle 90 and turnAngle -90, t = 0.5 gives a heading of 45.
    SetCarHeading(startAngle + t * turnAngle);
    prevAngle = t * turnAngle;
    return;
  }
  SetCarHeading(startAngle + turnAngle);
  directionAnim.CompleteAnimation();
  // Must follow the heading change above, since it reads the forward vector that change produces.
  Car().movingDirection = Car().GetTransform().Forward();
  Finish();
}

void PolicarCarAnimation_Turn::Finish() {
  steerAnim.CompleteAnimation();
  rollAnim.CompleteAnimation();
  throttleAnim.CompleteAnimation();
  // Cleared before the notification, so the callback can start another turn without raising the
  // error in StartAnimation.
  inAnimation = false;
  Car().TurnAnimationEnded(*this);
}

void PolicarCarAnimation_Turn::CompleteAnimation() {
  if (!inAnimation) return;
  SetCarHeading(startAngle + turnAngle);
  directionAnim.CompleteAnimation();
  Finish();
}

void PolicarCarAnimation_Turn::AbortAnimation() {
  inAnimation = false;
  directionAnim.AbortAnimation();
  steerAnim.AbortAnimation();
  rollAnim.AbortAnimation();
  throttleAnim.AbortAnimation();
}

void PolicarCarAnimation_Turn::PauseAnimation() {
  CarAnimation::PauseAnimation();
  directionAnim.PauseAnimation();
  steerAnim.PauseAnimation();
  rollAnim.PauseAnimation();
  throttleAnim.PauseAnimation();
}

void PolicarCarAnimation_Turn::ResumeAnimation() {
  CarAnimation::ResumeAnimation();
  directionAnim.ResumeAnimation();
  steerAnim.ResumeAnimation();
  rollAnim.ResumeAnimation();
  throttleAnim.ResumeAnimation();
}

}  // namespace mr
