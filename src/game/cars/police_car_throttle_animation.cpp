/*
 * Swaps the car's throttle for a held value and puts the saved one back when the time is up or the
 * animation is completed early.
 */
#include "game/cars/police_car_throttle_animation.h"

#include "game/cars/car_controller.h"

namespace mr {

void PoliceCarThrottleAnimation::StartAnimation(float duration, float holdThrottle) {
  startTime = Now();
  animDuration = duration;
  orgThrottle = Car().throttle;
  throttle = holdThrottle;
  Car().throttle = holdThrottle;
  inAnimation = true;
}

void PoliceCarThrottleAnimation::UpdateAnimation() {
  if (NormalizedTime() >= 1.0f) CompleteAnimation();
}

void PoliceCarThrottleAnimation::CompleteAnimation() {
  // Without this check a second call would write an old throttle over a newer one.
  if (!inAnimation) return;
  Car().throttle = orgThrottle;
  inAnimation = false;
}

}  // namespace mr
