// Holds a police car's throttle at a turn value for the duration of its turn, then gives back
// the throttle it had before.
#pragma once

#include "game/cars/car_animation.h"

namespace mr {

class PoliceCarThrottleAnimation : public CarAnimation {
 public:
  using CarAnimation::CarAnimation;

  float orgThrottle = 0;
  float throttle = 0;

  /// Always restarts: keeps the current throttle and sets the car's to holdThrottle at once.
  void StartAnimation(float duration, float holdThrottle);
  void UpdateAnimation() override;
  void CompleteAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::Throttle; }
};

}  // namespace mr
