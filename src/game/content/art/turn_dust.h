// The dust a car kicks up, by what it is doing: none standing, a little driving, a cloud in a
// turn. The rear wheels throw it; the front ones only in a turn, at half the rate. Every car
// template (the player's, the police's, the turn test car) puts one on its root.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class CarController;

class TurnDust : public Behaviour {
 public:
  Ref<CarController> car;
  /// Particles per second behind a rear wheel at full throttle.
  float drivingRate = 6.0f;
  /// Particles per second behind a rear wheel in a turn.
  float turningRate = 40.0f;

  void LateUpdate() override;
};

}  // namespace mr
