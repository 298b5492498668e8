// Box colliders in the ground plane. Every collider is a vertical box: its footprint (centre and
// size in x and z, turned with the object's rotation about the up axis) takes part in contacts;
// its height (size.y) matters only for taps. A trigger reports overlaps instead of blocking.
// A collider on an object or descendant of an object with a PhysicsBody moves with that body;
// any other collider is static scenery that may still be moved or switched on and off.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mr {

class GameObject;
class PhysicsBody;
struct PhysicsColliderEntry;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value);
  /// Whether taps (pointer presses and releases) are tested against this collider.
  bool IsTappable() const { return tappable; }
  void SetTappable(bool value) { tappable = value; }

  /// The body this collider moves with: the nearest PhysicsBody on its object or an ancestor
  /// (enabled or not); nullptr for static scenery.
  PhysicsBody* AttachedBody() const;

  /// Called when the collider's shape or flags changed; the physics world rebuilds it before
  /// its next step.
  virtual void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool trigger = false;
  bool tappable = true;

 private:
  friend class PhysicsWorld;
  PhysicsColliderEntry* physicsEntry = nullptr;  // set while a physics world holds this collider
};

/// A box footprint on the ground plane (y = 0).
struct GroundBox {
  Vec3 center;
  /// Degrees about the up axis (positive turns forward towards right).
  float yaw = 0;
  /// Half extents along the box's own x and z axes.
  float halfX = 0, halfZ = 0;

  /// Whether the point's (x, z) lies inside or on the edge of the footprint.
  bool Contains(const Vec3& point) const;
  /// The turn of a rotation about the up axis in degrees, (-180, 180]: the heading of its forward
  /// axis on the ground, or of its right axis when forward points straight up or down.
  static float Heading(const Quat& rotation);
};

class BoxCollider : public Collider {
 public:
  /// Centre in the object's local frame.
  Vec3 Center() const { return center; }
  void SetCenter(const Vec3& value);
  /// Full size in the object's local frame (scaled by the object's world scale).
  Vec3 Size() const { return size; }
  void SetSize(const Vec3& value);

  /// World-space centre of the box.
  Vec3 WorldCenter() const;
  /// World-space full size (local size times the object's world scale).
  Vec3 WorldSize() const;
  /// The footprint that takes part in contacts: world centre, the object's turn about the up
  /// axis, and half of the absolute world size in x and z.
  GroundBox Footprint() const;

 private:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

/// One point of a collision contact, in world space (y = 0). The normal points from the
/// other object towards the one that receives the contact.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;
};

/// A collision as delivered to one of the two objects involved. The pointers are valid for the
/// duration of the callback; keep a Ref for anything kept longer.
struct Collision {
  Collider* collider = nullptr;        // the other object's collider
  GameObject* gameObject = nullptr;    // the other object: the object of its body, else of its collider
  std::vector<ContactPoint> contacts;  // empty for OnCollisionExit
  PhysicsBody* body = nullptr;         // the other object's body; nullptr for static scenery
  Collider* thisCollider = nullptr;    // the receiving side's own collider
};

}  // namespace mr
