// The turn of a police car at an intersection: the heading turns linearly through the angle
// while the direction of travel sweeps, the wheels steer, the body rolls and the throttle is
// held at the car's turn throttle; the car keeps driving under the straight movement rule.
#pragma once

#include "engine/core/math.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_direction_animation.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/police_car_throttle_animation.h"
#include "game/cars/steer_animation.h"
#include "game/map/vec2i.h"

namespace mr {

class PolicarCarAnimation_Turn : public CarTurnAnimation {
 public:
  explicit PolicarCarAnimation_Turn(CarController& car);

  CarDirectionAnimation directionAnim;
  SteerAnimation steerAnim;
  CarBodyRollAnimation rollAnim;
  PoliceCarThrottleAnimation throttleAnim;
  float turnThrottle = 0;

  /// Raises "DriftTurn is not ended." while running.
  void StartAnimation(Vec2i turnCoords, const Vec3& startDirection, const Vec3& turnDir, float throttleInTurn,
                      float turnAngleDegrees, float turnDuration);
  void UpdateAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::DriftTurn; }
  /// The final heading at once, with the end notification; nothing when idle.
  void CompleteAnimation() override;
  /// Stops the turn and its components; the throttle stays at its turn value.
  void AbortAnimation() override;
  void PauseAnimation() override;
  void ResumeAnimation() override;

 private:
  void Finish();
};

}  // namespace mr
