/*
 * Tilts the car's body by the bounce curve times the roll angle and levels it when the time is up.
 * The rotation is set outright from the progress, so nothing adds up over frames.
 */
#include "game/cars/car_body_roll_animation.h"

#include "engine/core/game_object.h"
#include "game/cars/car_controller.h"

namespace mr {

CarBodyRollAnimation::CarBodyRollAnimation(CarController& car) : CarAnimation(car) {
  interpolator = std::make_unique<BounceInterpolator>();
}

void CarBodyRollAnimation::StartAnimation(float duration, float angle) {
  if (inAnimation) return;
  startTime = Now();
  animDuration = duration;
  rollAngle = angle;
  inAnimation = true;
}

void CarBodyRollAnimation::UpdateAnimation() {
  float t = NormalizedTime();
  // Tested before the curve is read, so a duration of 0 levels the body on the first update.
  if (t >= 1.0f) {
    Level();
    inAnimation = false;
    return;
  }
  // A car without a body object simply lets the time run out.
  if (GameObject* body = Car().carBody.Get()) {
    body->transform.SetLocalRotation(Quat::AngleAxis(interpolator->GetInterpolation(t) * rollAngle, Vec3::Forward()));
  }
}

void CarBodyRollAnimation::CompleteAnimation() {
  if (!inAnimation) return;
  Level();
  inAnimation = false;
}

void CarBodyRollAnimation::Level() {
  if (GameObject* body = Car().carBody.Get()) body->transform.SetLocalRotation(Quat::Identity());
}

}  // namespace mr
