/*
 * Supplies the signed angles, final direction and heading access from which concrete turns are
 * built. Left gives negative angles and Right positive ones, and the three sign lookups share one
 * error for other vectors. The heading setters write straight to the car's transform, while
 * SwingEnded only judges the numbers it is given.
 */
#include "game/cars/car_turn_animation.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "game/cars/car_controller.h"
#include "game/map/grid_direction.h"
#include "game/map/utility.h"

namespace mr {
namespace {

[[noreturn]] void InvalidTurnDirection(const Vec3& direction) {
  throw Error("invalid turn direction :" + Format::Vector(direction));
}

}  // namespace

float CarTurnAnimation::GetAngleSign(const Vec3& direction) const {
  if (direction == Vec3::Left()) return -1;
  if (direction == Vec3::Right()) return 1;
  InvalidTurnDirection(direction);
}

float CarTurnAnimation::GetSteerAngle(const Vec3& direction) const {
  if (direction == Vec3::Left()) return -Car().maxSteer;
  if (direction == Vec3::Right()) return Car().maxSteer;
  InvalidTurnDirection(direction);
}

float CarTurnAnimation::GetRollAngle(const Vec3& direction) const {
  if (direction == Vec3::Left()) return -Car().maxBodyRoll;
  if (direction == Vec3::Right()) return Car().maxBodyRoll;
  InvalidTurnDirection(direction);
}

Vec3 CarTurnAnimation::GetFinalDirection(const Vec3& currDir, const Vec3& turnDir) {
  // Unlike the sign lookups, this raises no error: whatever is not Left counts as a right turn.
  float angle = turnDir == Vec3::Left() ? -90.0f : 90.0f;
  return Utility::ClampDirectionVector(GridDirection::Rotate(currDir, angle));
}

float CarTurnAnimation::CarHeading() const { return Car().GetTransform().EulerAngles().y; }

// Replaces the whole rotation, so pitch and roll of the car's transform go back to zero.
void CarTurnAnimation::SetCarHeading(float degrees) { Car().GetTransform().SetRotation(Quat::Euler(0, degrees, 0)); }

void CarTurnAnimation::FaceDirection(const Vec3& direction) {
  Car().GetTransform().SetRotation(Quat::LookRotation(direction));
}

// With tension 4 the first crossing comes at t = 0.2, also below the 0.5 limit.
bool CarTurnAnimation::SwingEnded(float t, float eased) {
  // On its way up the overshoot curve crosses 1 once before the peak (at a third of the way
  // with tension 2); landing on exactly 1 there must not cut the swing short.
  return t >= 1.0f || (eased == 1.0f && t > 0.5f);
}

}  // namespace mr
