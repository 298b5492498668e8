// The car of the "TurnTest" scene, where the drift turn can be watched on its own: no level, no
// map, no police. It stands where the scene put it, keeps its steering updated and plays its
// drift turn in place when something starts it.
#pragma once

#include <memory>

#include "game/cars/car_animation_drift_turn.h"
#include "game/cars/car_controller.h"

namespace mr {

class TurnTestController : public CarController {
 public:
  std::unique_ptr<CarAnimation_DriftTurn> driftTurnAnim;

  /// Takes the physics body (rotation frozen), heads along its forward vector, creates the turn.
  void Start() override;
  bool IsInAnimation() const override { return driftTurnAnim && driftTurnAnim->IsInAnimation(); }
  /// "already paused." when paused already.
  void Pause() override;
  /// "cannot resume." when not paused.
  void Resume() override;
  void FixedUpdate() override;
  void LateUpdate() override;
};

}  // namespace mr
