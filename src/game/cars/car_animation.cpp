/*
 * Supplies the clock arithmetic of the car animations: progress is the game time since the start
 * divided by the duration, and a pause shifts the start.
 */
#include "game/cars/car_animation.h"

#include <limits>

#include "engine/core/time.h"
#include "game/cars/car_controller.h"

namespace mr {

CarAnimation::CarAnimation(CarController& car) : carController(&car) {}

CarAnimation::~CarAnimation() = default;

void CarAnimation::PauseAnimation() {
  if (isPaused) return;
  isPaused = true;
  pausedTime = Now();
}

void CarAnimation::ResumeAnimation() {
  if (!isPaused) return;
  isPaused = false;
  startTime += Now() - pausedTime;
}

CarController& CarAnimation::Car() const { return *carController; }

float CarAnimation::Now() { return Time::GameTime(); }

float CarAnimation::Progress(float start, float duration) {
  // The negated test also catches a NaN duration, and the huge result passes every "t >= 1" check.
  if (!(duration > 0)) return std::numeric_limits<float>::max();
  return (Now() - start) / duration;
}

}  // namespace mr
