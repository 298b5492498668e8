// Hands the contacts that began and ended during a physics step to the behaviours of both
// objects, keeping enters and exits paired per side. Used only by PhysicsWorld, which records
// the contacts as Box2D reports them and asks for delivery after the step.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class Collider;
class GameObject;
class PhysicsBody;

/// One side of a recorded contact.
struct ContactSide {
  Ref<Collider> collider;
  Ref<PhysicsBody> body;  // the body the collider moves with; none for static scenery
  uint32_t serial = 0;    // the collider's registration with the physics world
};

struct ContactEvent {
  bool begin = false;
  bool trigger = false;
  /// An end caused by moving a fixture to another Box2D body: unless the pair is seen touching
  /// again in the same step, it is delivered as an ordinary end after the step's other contacts.
  bool replaced = false;
  ContactSide sides[2];
  Vec3 normal;  // from side 0 towards side 1 (y = 0)
  Vec3 points[2];
  int pointCount = 0;
};

class ContactDispatcher {
 public:
  /// Whether a side's collider is still registered as it was when the contact was recorded and
  /// takes part (a begin is delivered only while both sides are current).
  std::function<bool(const ContactSide&)> isCurrent;

  void Record(const ContactEvent& event) { events.push_back(event); }
  /// Delivers everything recorded so far. Contacts that end because of a callback (an object
  /// switched off or destroyed) are recorded for the next delivery.
  void Deliver();
  /// Callbacks made since creation.
  uint64_t Delivered() const { return delivered; }

 private:
  void DeliverBegin(const ContactEvent& event);
  void DeliverEnd(const ContactEvent& event);
  /// One side: the collider's object and, for a collider on a descendant, its body's object.
  void DeliverTo(const ContactEvent& event, int receiver);
  template <class Call>
  void CallBehaviours(GameObject* object, const char* what, Call&& call);

  std::vector<ContactEvent> events;               // recorded since the last delivery
  std::vector<ContactEvent> delivering;           // being delivered
  std::vector<ContactEvent> unconfirmed;          // replaced this step, not yet seen touching again
  std::unordered_map<uint64_t, uint8_t> entered;  // pair -> sides that received the enter
  uint64_t delivered = 0;
};

}  // namespace mr
