/*
 * Runs a lane recovery as one heading swing plus four child animations for travel direction,
 * steering, body roll and throttle. StartAnimation records the turn and starts the children with
 * the same duration, UpdateAnimation advances them before the heading, and Finish settles
 * everything on its end value. Pausing, resuming and aborting are passed on to each child so that
 * they stay in step with the parent. The car is told of the start and of a normal end, but not of
 * an abort.
 */
#include "game/cars/path_recover_animation.h"

#include "engine/core/error.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/cars/car_controller.h"
#include "game/level/level_scene_contract.h"
#include "game/map/grid_direction.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {
namespace {

constexpr float RECOVERY_TENSION = 4.0f;

}  // namespace

PathRecoverAnimation::PathRecoverAnimation(CarController& car)
    : CarTurnAnimation(car), directionAnim(car), steerAnim(car), rollAnim(car), throttleAnim(car) {
  interpolator = std::make_unique<OvershootInterpolator>(RECOVERY_TENSION);
}

// currBlock must not be null, and turnDir must be Left or Right because the steering and roll
// lookups raise for other vectors.
void PathRecoverAnimation::StartAnimation(TurnType turnType, MapBlock* currBlock, const Vec3& currDirection,
                                          const Vec3& turnDir, float rotateDegrees, float dirAngle, float duration) {
  if (inAnimation) throw Error(std::string(CarAnimationTypeName(GetAnimationType())) + " is not ended.");
  CarController& car = Car();
  animBlock = currBlock;
  if (LevelSceneContract* scene = car.levelSceneManager.Get()) scene->SetTurnButtonEnable(false, false);
  startTime = Now();
  startAngle = CarHeading();
  prevAngle = 0;
  startPosition = car.GetTransform().Position();
  endPosition = currBlock->GetPosition();
  // GetTurnAngle therefore reports the sweep of the travel direction here; the heading swing is
  // kept apart in rotateAngle.
  turnAngle = dirAngle;
  rotateAngle = rotateDegrees;
  animDuration = duration;
  Vec3 destination = Utility::ClampDirectionVector2(GridDirection::Rotate(currDirection, dirAngle));
  turnAnimInfo = TurnAnimInfo(turnType, currBlock->GetMapCoords(), currDirection, turnDir, dirAngle, destination);
  directionAnim.StartAnimation(dirAngle, duration);
  steerAnim.StartAnimation(duration, GetSteerAngle(turnDir));
  rollAnim.StartAnimation(duration, GetRollAngle(turnDir));
  throttleAnim.StartAnimation(duration, 1);
  Time::SetTimeScale(1);
  isAborted = false;
  // Set before the car is notified, so that its handler already sees this animation as running.
  inAnimation = true;
  car.TurnAnimationStarted(*this);
}

// Moves the car on one axis only: for a Forward or Back destination x becomes the block centre's
// x, while z, the progress along the lane, is kept. Other than the four grid directions, a
// destination leaves the position untouched.
void PathRecoverAnimation::FixPosition() {
  Transform& t = Car().GetTransform();
  Vec3 position = t.Position();
  const Vec3& destination = turnAnimInfo.destDirection;
  if (destination == Vec3::Forward() || destination == Vec3::Back()) {
    position.x = endPosition.x;
  } else if (destination == Vec3::Left() || destination == Vec3::Right()) {
    position.z = endPosition.z;
  } else {
    return;
  }
  t.SetPosition(position);
}

void PathRecoverAnimation::UpdateAnimation() {
  directionAnim.UpdateAnimation();
  steerAnim.UpdateAnimation();
  rollAnim.UpdateAnimation();
  throttleAnim.UpdateAnimation();
  float t = NormalizedTime();
  float e = interpolator->GetInterpolation(t);
  if (!SwingEnded(t, e)) {
    // The swing overshoots before it settles: from 90 degrees with rotateAngle 20, t = 0.5 eases
    // to 1.375 and gives 117.5, and the end value is 110.
    SetCarHeading(startAngle + e * rotateAngle);
    prevAngle = e * rotateAngle;
    return;
  }
  Finish();
}

void PathRecoverAnimation::Finish() {
  CarController& car = Car();
  SetCarHeading(startAngle + rotateAngle);
  FixPosition();
  // Must precede the facing step below, which reads the final movingDirection; it does nothing if
  // the sweep has already ended.
  directionAnim.CompleteAnimation();
  // A side collision recovery has its travel direction clamped as well, so that the car then faces
  // the clamped direction.
  if (turnAnimInfo.turnType == TurnType::SideCollisionRecover) {
    car.movingDirection = Utility::ClampDirectionVector2(car.movingDirection);
  }
  FaceDirection(car.movingDirection);
  steerAnim.CompleteAnimation();
  rollAnim.CompleteAnimation();
  throttleAnim.CompleteAnimation();
  inAnimation = false;
  car.TurnAnimationEnded(*this);
}

// Ends the recovery early at its final pose; unlike Finish, it does not clamp movingDirection for
// a side collision.
void PathRecoverAnimation::CompleteAnimation() {
  if (!inAnimation) return;
  CarController& car = Car();
  SetCarHeading(startAngle + rotateAngle);
  FixPosition();
  directionAnim.CompleteAnimation();
  FaceDirection(car.movingDirection);
  steerAnim.CompleteAnimation();
  rollAnim.CompleteAnimation();
  throttleAnim.CompleteAnimation();
  inAnimation = false;
  car.TurnAnimationEnded(*this);
}

// Gives up the recovery where it stands: the car faces its current movingDirection, but is not
// moved to the centre line.
void PathRecoverAnimation::AbortAnimation() {
  isAborted = true;
  directionAnim.AbortAnimation();
  FaceDirection(Car().movingDirection);
  steerAnim.AbortAnimation();
  rollAnim.AbortAnimation();
  throttleAnim.AbortAnimation();
  inAnimation = false;
}

void PathRecoverAnimation::PauseAnimation() {
  CarAnimation::PauseAnimation();
  directionAnim.PauseAnimation();
  steerAnim.PauseAnimation();
  rollAnim.PauseAnimation();
  throttleAnim.PauseAnimation();
}

void PathRecoverAnimation::ResumeAnimation() {
  CarAnimation::ResumeAnimation();
  directionAnim.ResumeAnimation();
  steerAnim.ResumeAnimation();
  rollAnim.ResumeAnimation();
  throttleAnim.ResumeAnimation();
}

}  // namespace mr
