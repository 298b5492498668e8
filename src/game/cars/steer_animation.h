// Drives the front wheels' steering angle (the car's steer) through a turn: from straight wheels
// one arch (bounce curve) out to the full angle and back; from turned wheels first straight
// back to 0 in 30 % of the time, then the arch in the remaining 70 %.
#pragma once

#include <array>

#include "game/cars/car_animation.h"

namespace mr {

class SteerAnimation : public CarAnimation {
 public:
  explicit SteerAnimation(CarController& car);

  /// 0 while straightening, 1 during the arch, 2 after the end.
  float phase = 2;
  /// a0: steer when the start found the wheels turned; a1: the full angle of the arch.
  std::array<float, 2> phaseAngles{0, 0};
  /// d0 and d1, seconds.
  std::array<float, 2> phaseDurations{0, 0};

  /// Always restarts, even while running.
  void StartAnimation(float duration, float steerAngle);
  void UpdateAnimation() override;
  void CompleteAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::Steer; }
};

}  // namespace mr
