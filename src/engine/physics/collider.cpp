/*
 * Keeps the physics world informed about colliders and works out the box geometry it uses.
 * Enabling registers a collider; later changes to its shape or trigger flag only mark it, and the
 * world reads the new values before its next step. Footprint() flattens a box onto the ground
 * using the same heading convention that Contains() undoes.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace mr {

Collider::~Collider() {
  // Normally OnDisable has already handed the collider back; this covers teardown paths that skip it.
  if (physicsEntry) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderDisabled(*this);
  }
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  ShapeChanged();
}

PhysicsBody* Collider::AttachedBody() const {
  GameObject* object = GetGameObject();
  return object ? object->GetComponentInParent<PhysicsBody>() : nullptr;
}

void Collider::ShapeChanged() {
  // A collider that is not registered needs no notice, since registering marks it for a full build
  // anyway.
  if (!physicsEntry) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderChanged(*this);
}

void Collider::OnEnable() {
  // The world fills in physicsEntry here, for box colliders only; the fixture itself is made at
  // the start of the next step.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (!physicsEntry) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderDisabled(*this);
}

bool GroundBox::Contains(const Vec3& point) const {
  // Into the box's own frame: undo the turn about the up axis.
  float rad = yaw * DEG_TO_RAD;
  float c = std::cos(rad), s = std::sin(rad);
  float dx = point.x - center.x, dz = point.z - center.z;
  // With yaw 90, an offset of (1, 0) becomes local (0, 1): what lies to the world's right is ahead
  // of the box.
  float localX = c * dx - s * dz;
  float localZ = s * dx + c * dz;
  const float tolerance = 1e-5f;
  return std::fabs(localX) <= halfX + tolerance && std::fabs(localZ) <= halfZ + tolerance;
}

float GroundBox::Heading(const Quat& rotation) {
  Vec3 forward = rotation * Vec3::Forward();
  // The arguments are x, then z, so that facing +z is 0 degrees and facing +x is 90.
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f) return std::atan2(forward.x, forward.z) * RAD_TO_DEG;
  // Pitched straight up or down: the right axis still lies on the ground.
  Vec3 right = rotation * Vec3::Right();
  // At heading h the right axis is (cos h, 0, -sin h), hence the negated z.
  return std::atan2(-right.z, right.x) * RAD_TO_DEG;
}

void BoxCollider::SetCenter(const Vec3& value) {
  center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& value) {
  size = value;
  ShapeChanged();
}

Vec3 BoxCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

Vec3 BoxCollider::WorldSize() const { return Vec3::Scale(size, GetTransform().LossyScale()); }

GroundBox BoxCollider::Footprint() const {
  const Transform& t = GetTransform();
  GroundBox box;
  box.center = WorldCenter();
  box.center.y = 0;
  box.yaw = GroundBox::Heading(t.Rotation());
  Vec3 worldSize = WorldSize();
  // A negative scale would give a negative extent: size 2 at scale -3 is -6, so the half extent is
  // 3.
  box.halfX = std::fabs(worldSize.x) * 0.5f;
  box.halfZ = std::fabs(worldSize.z) * 0.5f;
  return box;
}

}  // namespace mr
