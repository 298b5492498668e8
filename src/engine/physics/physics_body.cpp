/*
 * Passes a body's comings and goings to the physics world; its other settings are merely stored,
 * and the world picks them up at its next step.
 */
#include "engine/physics/physics_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace mr {

PhysicsBody::~PhysicsBody() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return;
  // Must come while this object is still intact, because the world reads the body as its contacts
  // end.
  if (physicsEntry) world->BodyDisabled(*this);
  // Even a body that took no part (switched off) decided where the colliders below it belong.
  world->BodyGone();
}

void PhysicsBody::SetKinematic(bool value) { kinematic = value; }
void PhysicsBody::SetVelocity(const Vec3& value) { velocity = value; }
void PhysicsBody::SetAngularVelocity(const Vec3& value) { angularVelocity = value; }
void PhysicsBody::SetFreezeRotation(bool value) { freezeRotation = value; }

void PhysicsBody::Teleport(const Vec3& position) {
  GetTransform().SetPosition(position);
  // Makes even a move short enough to be swept a direct placement; the next step clears the flag.
  teleportPending = true;
}

void PhysicsBody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyEnabled(*this);
}

void PhysicsBody::OnDisable() {
  if (!physicsEntry) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodyDisabled(*this);
}

}  // namespace mr
