// The physics body of a moving object (a car). The game places cars by setting their
// position; the physics world turns each placement into a movement that stops at walls and
// buildings, and writes the settled position back. A kinematic body does not move on its own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mr {

class PhysicsBody : public Component {
 public:
  bool IsKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  /// World units per second, in the ground plane.
  Vec3 Velocity() const { return velocity; }
  void SetVelocity(const Vec3& value);
  /// Degrees per second about each axis (only y turns a body in the ground plane).
  Vec3 AngularVelocity() const { return angularVelocity; }
  void SetAngularVelocity(const Vec3& value);
  /// When true, contacts never turn the body.
  bool FreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(bool value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool kinematic = false;
  bool freezeRotation = true;
  Vec3 velocity{};
  Vec3 angularVelocity{};
};

}  // namespace mr
