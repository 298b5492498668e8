/*
 * Recomputes the car's throttle on each update from the start value and the elapsed share, so
 * frame length does not change the ramp.
 */
#include "game/cars/throttle_animation.h"

#include "game/cars/car_controller.h"

namespace mr {

void ThrottleAnimation::StartAnimation(float duration, float targetThrottle) {
  startTime = Now();
  animDuration = duration;
  startThrottle = Car().throttle;
  maxThrottle = targetThrottle;
  difference = maxThrottle - startThrottle;
  inAnimation = true;
}

void ThrottleAnimation::UpdateAnimation() {
  float t = NormalizedTime();
  if (t >= 1.0f) {
    // Writes the target itself, so a late last frame cannot overshoot it.
    CompleteAnimation();
    return;
  }
  // From 0.2 to 1.0 the difference is 0.8, so t = 0.5 gives 0.6.
  Car().throttle = startThrottle + difference * t;
}

void ThrottleAnimation::CompleteAnimation() {
  if (!inAnimation) return;
  Car().throttle = maxThrottle;
  inAnimation = false;
}

}  // namespace mr
