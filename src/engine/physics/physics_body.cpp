#include "engine/physics/physics_body.h"

namespace mr {

void PhysicsBody::SetKinematic(bool value) { kinematic = value; }
void PhysicsBody::SetVelocity(const Vec3& value) { velocity = value; }
void PhysicsBody::SetAngularVelocity(const Vec3& value) { angularVelocity = value; }
void PhysicsBody::SetFreezeRotation(bool value) { freezeRotation = value; }
void PhysicsBody::OnEnable() {}
void PhysicsBody::OnDisable() {}

}  // namespace mr
