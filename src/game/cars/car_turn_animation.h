// The base of the animations that change a car's heading: the two drift turns of the player's
// car, the police turn and the lane recovery. Each describes its turn in a TurnAnimInfo, which
// the police chase and the hard-handling car read.
#pragma once

#include "engine/core/math.h"
#include "game/cars/car_animation.h"
#include "game/level/turn_anim_info.h"

namespace mr {

struct Collision;

class CarTurnAnimation : public CarAnimation {
 public:
  using CarAnimation::CarAnimation;

  /// The current (or last) turn.
  TurnAnimInfo turnAnimInfo{TurnType::TPDistance, Vec2i{}, Vec3::Forward()};

  virtual Vec3 GetTurnDirection() const { return turnAnimInfo.turnDirection; }
  /// Signed degrees of the heading swing.
  virtual float GetTurnAngle() const { return turnAngle; }
  virtual void OnBlockCollision(const Collision& /*collision*/) {}

  const TurnAnimInfo& GetTurnAnimInfo() const { return turnAnimInfo; }
  /// -1 for "Left", +1 for "Right"; "invalid turn direction :" for any other vector.
  float GetAngleSign(const Vec3& direction) const;
  /// The car's full steering angle with the sign of the turn sense.
  float GetSteerAngle(const Vec3& direction) const;
  /// The car's full body roll with the sign of the turn sense.
  float GetRollAngle(const Vec3& direction) const;
  /// currDir turned by -90 for "Left", otherwise +90, snapped to whole components.
  static Vec3 GetFinalDirection(const Vec3& currDir, const Vec3& turnDir);

 protected:
  float turnAngle = 0;

  /// The car's heading in degrees about the up axis (0 to 360).
  float CarHeading() const;
  void SetCarHeading(float degrees);
  /// Turns the car to look along direction.
  void FaceDirection(const Vec3& direction);
  /// Whether the eased value of an overshooting swing has settled: t has run out, or the value
  /// is exactly 1 on its way back from the peak.
  static bool SwingEnded(float t, float eased);
};

}  // namespace mr
