// The contacts system: keeps the colliders and bodies of the loaded scenes in a 2D physics world
// of the ground plane, realises each step the positions the game gave its bodies, and then
// delivers trigger and collision contacts to the behaviours of both objects. Installed once per
// run (engine.AddSystem) and reached with PhysicsWorld::Current(); components work without it.
//
// Contacts: an enter is delivered once per begin of contact, an exit once when it ends, to every
// behaviour of the collider's object and, for a collider on a descendant of its body's object, of
// the body's object as well. Only pairs with a moving body report anything; two triggers never do.
// A side whose collider has been switched off, deactivated or destroyed receives nothing; the
// other side receives the exit when the collider still exists (not when it is being destroyed),
// and only if it had received the enter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/engine.h"

namespace mr {

class Collider;
class PhysicsBody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world installed in the running engine, or nullptr.
  static PhysicsWorld* Current();

  /// Brings the physics world up to date with the scene, advances it by dt and delivers the
  /// contacts that began and ended.
  void FixedStep(float dt) override;

  /// Colliders on these two layers (0 to 31) take no contacts with each other from the next step
  /// on (contacts in progress end). Every layer pair collides by default; a layer outside 0 to 31
  /// is an error. An object's layer is read when a pair first comes close, so moving an object to
  /// another layer counts for the contacts it makes afterwards. Tap-only colliders (screen
  /// buttons) belong on a layer that ignores the layers of the map.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Diagnostics ----------------------------------------------------------------------------
  /// Colliders that take part in contacts (as of the last step).
  size_t ColliderCount() const;
  /// Bodies that take part in contacts (as of the last step).
  size_t BodyCount() const;
  /// Pairs of colliders that touch or overlap now.
  size_t TouchingContactCount() const;
  /// Enter and exit callbacks delivered since the world was created.
  uint64_t DeliveredContacts() const;

 private:
  friend class Collider;
  friend class PhysicsBody;
  struct Impl;

  void ColliderEnabled(Collider& collider);
  void ColliderDisabled(Collider& collider);
  void ColliderChanged(Collider& collider);
  void BodyEnabled(PhysicsBody& body);
  void BodyDisabled(PhysicsBody& body);
  void BodyGone();

  std::unique_ptr<Impl> impl;
};

}  // namespace mr
