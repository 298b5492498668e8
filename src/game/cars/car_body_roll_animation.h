// Rolls the car's visible body (carBody) about its own forward axis through a turn: one arch
// (bounce curve) out to the roll angle and back to level.
#pragma once

#include "game/cars/car_animation.h"

namespace mr {

class CarBodyRollAnimation : public CarAnimation {
 public:
  explicit CarBodyRollAnimation(CarController& car);

  /// Degrees; negative rolls the top towards the car's right (outwards in a left turn).
  float rollAngle = 0;

  /// Ignored while running.
  void StartAnimation(float duration, float angle);
  void UpdateAnimation() override;
  void CompleteAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::BodyRoll; }

 private:
  void Level();
};

}  // namespace mr
