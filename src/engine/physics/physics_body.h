// The physics body of a moving object (a car). The game places cars by setting their
// position; the physics world turns each placement into a movement that stops at walls and
// buildings, and writes the settled position back. A kinematic body does not move on its own.
//
// How a placement is realised in each physics step (after FixedUpdate):
// - a body that is not kinematic sweeps from where it settled in the last step to the position
//   the game set, plus Velocity() x step; nothing in the way, it ends exactly where it was put;
//   blocked, it stops at the face and its transform is moved back to where it stopped;
// - a jump longer than MAX_SWEEP_DISTANCE, a Teleport, and any move of a kinematic body are
//   placed at once without sweeping (overlaps there are still reported);
// - rotations set by the game are applied at once; contacts turn a body only when its rotation
//   is not frozen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mr {

struct PhysicsBodyEntry;

class PhysicsBody : public Component {
 public:
  ~PhysicsBody() override;

  /// Longest move in one physics step that is swept (world units); longer jumps are teleports.
  static constexpr float MAX_SWEEP_DISTANCE = 1.5f;

  /// A kinematic body is not moved by the physics world: contacts neither stop nor push it
  /// (others stop at it), its own velocity is kept but not applied, and where the game puts it
  /// is where it is. Its contacts go on being reported, so switching it on and off (pause and
  /// resume) ends and begins none.
  bool IsKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  /// The body's own velocity in world units per second, in the ground plane: the physics world
  /// moves the body by it each step on top of the game's placements. The game's placements never
  /// change it; it is zero unless set.
  Vec3 Velocity() const { return velocity; }
  void SetVelocity(const Vec3& value);
  /// Degrees per second about each axis; only y turns a body in the ground plane, and only
  /// while its rotation is not frozen.
  Vec3 AngularVelocity() const { return angularVelocity; }
  void SetAngularVelocity(const Vec3& value);
  /// When true, contacts never turn the body.
  bool FreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(bool value);

  /// Puts the object at position at once: the next physics step starts there, without sweeping
  /// the way between (a car placed back on its start cell does not collide with what lies
  /// between). Without a physics world it only sets the position.
  void Teleport(const Vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool kinematic = false;
  bool freezeRotation = true;
  bool teleportPending = false;
  Vec3 velocity{};
  Vec3 angularVelocity{};
  PhysicsBodyEntry* physicsEntry = nullptr;  // set while a physics world holds this body
};

}  // namespace mr
