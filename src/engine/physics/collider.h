// Box colliders in the ground plane. Every collider is a vertical box: its footprint (centre and
// size in x and z, turned with the object's rotation about the up axis) takes part in contacts;
// its height (size.y) matters only for taps. A trigger reports overlaps instead of blocking.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mr {

class GameObject;

class Collider : public Component {
 public:
  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value);
  /// Whether taps (pointer presses and releases) are tested against this collider.
  bool IsTappable() const { return tappable; }
  void SetTappable(bool value) { tappable = value; }

  /// Called by the physics world when the collider's shape or flags must be rebuilt.
  virtual void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool trigger = false;
  bool tappable = true;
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

/// A collision as delivered to one of the two objects involved.
struct Collision {
  Collider* collider = nullptr;      // the other object's collider
  GameObject* gameObject = nullptr;  // the other object
  std::vector<ContactPoint> contacts;
};

}  // namespace mr
