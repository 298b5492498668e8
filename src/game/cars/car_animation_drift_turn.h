// The drift turn of the hard-handling car and of the turn test car: the car keeps driving under
// the straight movement rule while its heading swings with an overshoot for 0.7 s and its
// direction of travel sweeps from the old heading to the new one, so it drives a curve of its
// own making. The angle may differ from 90 degrees (a badly timed turn of the hard car).
#pragma once

#include "engine/core/math.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_direction_animation.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/steer_animation.h"
#include "game/level/turn_type.h"
#include "game/map/vec2i.h"

namespace mr {

// The family's name with its suffix.
// NOLINTNEXTLINE(readability-identifier-naming)
class CarAnimation_DriftTurn : public CarTurnAnimation {
 public:
  /// Seconds of the heading swing, whatever duration the turn is started with.
  static constexpr float SWING_DURATION = 0.7f;

  explicit CarAnimation_DriftTurn(CarController& car);

  CarDirectionAnimation directionAnim;
  SteerAnimation steerAnim;
  CarBodyRollAnimation rollAnim;
  /// Kept with the turn; the car always drives the turn at full throttle.
  float turnThrottle = 1;

  /// turnAngleDegrees: the size of the turn (its sign comes from turnDir); turnDuration: the
  /// time given to the direction sweep, steering and roll.
  void StartAnimation(TurnType turnType, Vec2i turnCoords, const Vec3& startDirection, const Vec3& turnDir,
                      float throttleInTurn, float turnAngleDegrees, float turnDuration);
  void UpdateAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::DriftTurn; }
  /// Stops the turn and its components; the car drives on along its current forward vector.
  void AbortAnimation() override;
  /// Not supported: raises "NOT IMPLEMENTED.".
  void CompleteAnimation() override;
  void PauseAnimation() override;
  void ResumeAnimation() override;
};

}  // namespace mr
