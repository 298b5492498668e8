/*
 * Steers the front wheels in one or two timed phases, each measuring its progress from its own
 * start time.
 */
#include "game/cars/steer_animation.h"

#include "game/cars/car_controller.h"

namespace mr {

SteerAnimation::SteerAnimation(CarController& car) : CarAnimation(car) {
  interpolator = std::make_unique<BounceInterpolator>();
}

void SteerAnimation::StartAnimation(float duration, float steerAngle) {
  startTime = Now();
  animDuration = duration;
  float steer = Car().steer;
  if (steer != 0) {
    phase = 0;
    phaseAngles = {steer, steerAngle};
    // A 1 s turn spends 0.3 s straightening and leaves 0.7 s for the arch.
    phaseDurations = {0.3f * duration, 0.7f * duration};
  } else {
    phase = 1;
    phaseAngles[1] = steerAngle;
    phaseDurations[1] = duration;
  }
  inAnimation = true;
}

void SteerAnimation::UpdateAnimation() {
  CarController& car = Car();
  if (phase == 0) {
    float a = Progress(startTime, phaseDurations[0]);
    if (a >= 1.0f) {
      car.steer = 0;
      // Restarts the clock, because phase 1 measures from here; otherwise the arch would begin
      // partly played.
      startTime = Now();
      phase = 1;
    } else {
      // Falls linearly to 0: from a steer of 20, a = 0.25 gives 15.
      car.steer = phaseAngles[0] - a * phaseAngles[0];
    }
    return;
  }
  float a = Progress(startTime, phaseDurations[1]);
  if (a >= 1.0f) {
    car.steer = 0;
    phase = 2;
    inAnimation = false;
    return;
  }
  car.steer = interpolator->GetInterpolation(a) * phaseAngles[1];
}

void SteerAnimation::CompleteAnimation() {
  if (!inAnimation) return;
  Car().steer = 0;
  phase = 2;
  inAnimation = false;
}

}  // namespace mr
