/*
 * Turns the car's movingDirection from its value at the start by a share of turnAngle that grows
 * with time, and ends on the exact full angle.
 */
#include "game/cars/car_direction_animation.h"

#include "game/cars/car_controller.h"
#include "game/map/grid_direction.h"

namespace mr {

void CarDirectionAnimation::StartAnimation(float angle, float duration) {
  if (inAnimation) return;
  startTime = Now();
  startDirection = Car().movingDirection;
  turnAngle = angle;
  animDuration = Car().turnDirectionAnimPercent * duration;
  inAnimation = true;
}

void CarDirectionAnimation::UpdateAnimation() {
  // With a preset of 0.2, a 90 degree sweep begins at 18 degrees and completes at normalised time
  // 0.8.
  float k = Clamp01(NormalizedTime() + Car().turnDirectionPreset);
  if (k >= 1.0f) {
    CompleteAnimation();
    return;
  }
  Car().movingDirection = GridDirection::Rotate(startDirection, k * turnAngle);
}

void CarDirectionAnimation::CompleteAnimation() {
  if (!inAnimation) return;
  Car().movingDirection = GridDirection::Rotate(startDirection, turnAngle);
  inAnimation = false;
}

}  // namespace mr
