#include "engine/physics/contact_dispatcher.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace mr {
namespace {

bool IsLive(const GameObject* object) { return object && object->ActiveInHierarchy() && !object->IsBeingDestroyed(); }

uint64_t KeyOf(const ContactEvent& event) {
  uint32_t a = event.sides[0].serial, b = event.sides[1].serial;
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

/// Which bit of a pair's entered mask belongs to this side.
uint8_t SideBit(const ContactEvent& event, int side) {
  return event.sides[side].serial < event.sides[1 - side].serial ? 1 : 2;
}

/// The order in which the two sides hear of a contact: the moving side first; between two bodies
/// the collider registered first.
void SideOrder(const ContactEvent& event, int order[2]) {
  int first = 0;
  bool moving0 = event.sides[0].body.Get() != nullptr, moving1 = event.sides[1].body.Get() != nullptr;
  if (moving1 != moving0) {
    first = moving1 ? 1 : 0;
  } else if (event.sides[1].serial < event.sides[0].serial) {
    first = 1;
  }
  order[0] = first;
  order[1] = 1 - first;
}

}  // namespace

void ContactDispatcher::Deliver() {
  delivering.clear();
  delivering.swap(events);  // contacts ended by a callback are recorded afresh, for the next delivery
  for (const ContactEvent& event : delivering) {
    if (event.begin) {
      DeliverBegin(event);
    } else {
      DeliverEnd(event);
    }
  }
  std::vector<ContactEvent> ended;
  ended.swap(unconfirmed);
  for (ContactEvent& event : ended) {
    event.replaced = false;
    DeliverEnd(event);
  }
  delivering.clear();
}

void ContactDispatcher::DeliverBegin(const ContactEvent& event) {
  uint64_t key = KeyOf(event);
  if (entered.count(key)) {
    // The contact went on through a fixture that was moved to another body: nothing new.
    unconfirmed.erase(
        std::remove_if(unconfirmed.begin(), unconfirmed.end(), [&](const ContactEvent& e) { return KeyOf(e) == key; }),
        unconfirmed.end());
    return;
  }
  int order[2];
  SideOrder(event, order);
  uint8_t mask = 0;
  for (int side : order) {
    // Checked again for each side: delivering to the first may have switched either off.
    if (!isCurrent(event.sides[0]) || !isCurrent(event.sides[1])) break;
    DeliverTo(event, side);
    mask |= SideBit(event, side);
  }
  if (mask) entered[key] = mask;
}

void ContactDispatcher::DeliverEnd(const ContactEvent& event) {
  auto found = entered.find(KeyOf(event));
  if (found == entered.end()) return;  // nobody heard of its begin
  if (event.replaced) {
    unconfirmed.push_back(event);
    return;
  }
  uint8_t mask = found->second;
  entered.erase(found);
  int order[2];
  SideOrder(event, order);
  for (int side : order) {
    if (!(mask & SideBit(event, side))) continue;
    Collider* own = event.sides[side].collider.Get();
    Collider* theirs = event.sides[1 - side].collider.Get();
    // The side that was switched off hears nothing; the other hears of it unless it is going away.
    if (!own || !own->IsActiveAndEnabled()) continue;
    if (!theirs || theirs->IsBeingDestroyed() || theirs->GetGameObject()->IsBeingDestroyed()) continue;
    DeliverTo(event, side);
  }
}

template <class Call>
void ContactDispatcher::CallBehaviours(GameObject* object, const char* what, Call&& call) {
  std::vector<Ref<Behaviour>> targets;
  for (const auto& component : object->Components()) {
    if (auto* b = dynamic_cast<Behaviour*>(component.get()); b && !b->IsBeingDestroyed()) targets.emplace_back(b);
  }
  Engine& engine = Engine::Current();
  for (const Ref<Behaviour>& ref : targets) {
    Behaviour* b = ref.Get();
    // An earlier callback may have switched the object off or destroyed the behaviour.
    if (!b || b->IsBeingDestroyed() || !IsLive(b->GetGameObject())) continue;
    ++delivered;
    engine.Guarded(what, b, [&] { call(*b); });
  }
}

void ContactDispatcher::DeliverTo(const ContactEvent& event, int receiver) {
  const ContactSide& self = event.sides[receiver];
  const ContactSide& other = event.sides[1 - receiver];
  Collider* own = self.collider.Get();
  Collider* theirs = other.collider.Get();
  if (!own || !theirs) return;
  Ref<GameObject> objects[2] = {own->GetGameObject(), nullptr};
  if (PhysicsBody* body = self.body.Get(); body && body->GetGameObject() != own->GetGameObject()) {
    objects[1] = body->GetGameObject();
  }

  if (event.trigger) {
    const char* what = event.begin ? "OnTriggerEnter" : "OnTriggerExit";
    for (const Ref<GameObject>& object : objects) {
      if (!IsLive(object.Get())) continue;
      CallBehaviours(object.Get(), what, [&](Behaviour& b) {
        if (event.begin) {
          b.OnTriggerEnter(*theirs);
        } else {
          b.OnTriggerExit(*theirs);
        }
      });
    }
    return;
  }

  Collision collision;
  collision.collider = theirs;
  collision.body = other.body.Get();
  collision.gameObject = collision.body ? collision.body->GetGameObject() : theirs->GetGameObject();
  collision.thisCollider = own;
  if (event.begin) {
    // Recorded pointing from side 0 towards side 1; each side gets it pointing towards itself.
    Vec3 normal = receiver == 1 ? event.normal : -event.normal;
    for (int i = 0; i < event.pointCount; ++i) collision.contacts.push_back({event.points[i], normal});
  }
  const char* what = event.begin ? "OnCollisionEnter" : "OnCollisionExit";
  for (const Ref<GameObject>& object : objects) {
    if (!IsLive(object.Get())) continue;
    CallBehaviours(object.Get(), what, [&](Behaviour& b) {
      if (event.begin) {
        b.OnCollisionEnter(collision);
      } else {
        b.OnCollisionExit(collision);
      }
    });
  }
}

}  // namespace mr
