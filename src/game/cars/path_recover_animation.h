// How the hard-handling car recovers its lane after a wall hit: the heading swings by
// rotateAngle (how far the body must turn) while the direction of travel sweeps by dirAngle
// (where the car must end up going), the throttle ramps back to full, and the car slides onto
// the centre line of animBlock; the car's own physics step does the sliding from startPosition.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_direction_animation.h"
#include "game/cars/car_turn_animation.h"
#include "game/cars/steer_animation.h"
#include "game/cars/throttle_animation.h"
#include "game/level/turn_type.h"

namespace mr {

class MapBlock;

class PathRecoverAnimation : public CarTurnAnimation {
 public:
  explicit PathRecoverAnimation(CarController& car);

  CarDirectionAnimation directionAnim;
  SteerAnimation steerAnim;
  CarBodyRollAnimation rollAnim;
  ThrottleAnimation throttleAnim;
  /// Signed degrees of the heading swing.
  float rotateAngle = 0;
  /// The recovery block's centre.
  Vec3 endPosition;
  Vec3 distance;
  /// The block whose centre line the car is pulled onto.
  Ref<MapBlock> animBlock;

  /// Raises "PathRecover is not ended." while running. Disables both turn buttons.
  void StartAnimation(TurnType turnType, MapBlock* currBlock, const Vec3& currDirection, const Vec3& turnDir,
                      float rotateDegrees, float dirAngle, float duration);
  /// Puts the car on animBlock's centre line across the destination heading.
  void FixPosition();
  void UpdateAnimation() override;
  CarAnimationType GetAnimationType() const override { return CarAnimationType::PathRecover; }
  void CompleteAnimation() override;
  void AbortAnimation() override;
  void PauseAnimation() override;
  void ResumeAnimation() override;

 private:
  void Finish();
};

}  // namespace mr
