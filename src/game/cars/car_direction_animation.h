// Sweeps a car's direction of travel (movingDirection) through a turn angle, linearly and with a
// head start: the car's turnDirectionPreset is added to the normalised time, and the sweep lasts
// turnDirectionAnimPercent x the duration asked for. The result is not snapped to the grid.
#pragma once

#include "engine/core/math.h"
#include "game/cars/car_animation.h"

namespace mr {

class CarDirectionAnimation : public CarAnimation {
 public:
  using CarAnimation::CarAnimation;

  Vec3 startDirection;
  /// Signed degrees.
  float turnAngle = 0;

  /// Ignored while running.
  void StartAnimation(float angle, float duration);
  void UpdateAnimation() override;
  void CompleteAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::Direction; }
};

}  // namespace mr
