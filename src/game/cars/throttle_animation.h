// Ramps a car's throttle linearly from where it is to a target over the duration (the lane
// recovery brings a stopped car back to full throttle with it).
#pragma once

#include "game/cars/car_animation.h"

namespace mr {

class ThrottleAnimation : public CarAnimation {
 public:
  using CarAnimation::CarAnimation;

  float startThrottle = 0;
  float maxThrottle = 1;
  float difference = 0;

  /// Always restarts, even while running.
  void StartAnimation(float duration, float targetThrottle);
  void UpdateAnimation() override;
  void CompleteAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::Throttle; }
};

}  // namespace mr
