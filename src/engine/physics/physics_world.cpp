#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_dispatcher.h"
#include "engine/physics/physics_body.h"

namespace mr {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr int LAYER_COUNT = 32;
/// Boxes thinner than this still take part, as if they had this half extent.
constexpr float MIN_HALF_EXTENT = b2_linearSlop;
/// Shape changes smaller than this are not handed to Box2D.
constexpr float SHAPE_EPSILON = 1e-6f;
/// A body that ends a step this close to where the game put it (or to where it stood before)
/// is taken to be exactly there, so positions the game sets and reads stay bit for bit its own.
constexpr float SETTLE_EPSILON = 1e-4f;
/// Static colliders that have not moved share Box2D bodies, this many fixtures to a body: Box2D
/// walks its whole body list several times a step, and a map has a collider in every cell.
constexpr int SHARED_BIN_CAPACITY = 64;
/// A kinematic body stays dynamic in Box2D (so that it keeps its contacts with static scenery
/// and triggers) but weighs this much more, so that moving bodies stop at it instead of pushing it.
constexpr float KINEMATIC_MASS_SCALE = 1e6f;

// The ground plane (x, z) is Box2D's (x, y). A turn about our up axis is clockwise seen from
// above, Box2D's angles are counter-clockwise: the signs are opposite.
b2Vec2 ToGround(const Vec3& v) { return {v.x, v.z}; }
Vec3 FromGround(const b2Vec2& v) { return {v.x, 0, v.y}; }
float AngleFromYaw(float yawDeg) { return -yawDeg * DEG_TO_RAD; }
float YawFromAngle(float angle) { return -angle * RAD_TO_DEG; }
/// b - a in radians, in [-pi, pi].
float AngleDelta(float a, float b) { return std::remainder(b - a, 2 * PI); }
/// A box looks the same turned by half a turn: angles of boxes are kept in [-pi/2, pi/2].
float BoxAngle(float angle) { return std::remainder(angle, PI); }

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// A box as handed to Box2D: centre and angle in its body's frame, half extents.
struct BoxShape {
  b2Vec2 center{0, 0};
  float angle = 0;
  float halfX = 0, halfZ = 0;

  bool SameAs(const BoxShape& o) const {
    return std::fabs(center.x - o.center.x) <= SHAPE_EPSILON && std::fabs(center.y - o.center.y) <= SHAPE_EPSILON &&
           std::fabs(AngleDelta(angle, o.angle)) <= SHAPE_EPSILON && std::fabs(halfX - o.halfX) <= SHAPE_EPSILON &&
           std::fabs(halfZ - o.halfZ) <= SHAPE_EPSILON;
  }
  bool SameSize(const BoxShape& o) const {
    return std::fabs(halfX - o.halfX) <= SHAPE_EPSILON && std::fabs(halfZ - o.halfZ) <= SHAPE_EPSILON;
  }
};

}  // namespace

struct PhysicsBodyEntry;

/// What the world keeps for one collider that takes part.
struct PhysicsColliderEntry {
  BoxCollider* collider = nullptr;  // valid while registered: it hands itself back in OnDisable
  const Transform* transform = nullptr;
  size_t index = 0;      // in Impl::colliders and Impl::watches
  uint32_t serial = 0;   // new for every registration: contacts of an earlier one are told apart
  bool dirty = false;    // owner, flags or shape must be looked at again
  bool queued = false;   // in Impl::dirtyList
  bool movable = false;  // a static collider that has moved: it keeps a Box2D body of its own
  bool warned = false;
  // The Box2D side: a fixture on a shared static body (scenery that has not moved), on a static
  // body of its own (scenery that moves), or on the Box2D body of its PhysicsBody.
  b2Fixture* fixture = nullptr;
  int bin = -1;               // shared static body, index in Impl::bins
  b2Body* ownBody = nullptr;  // own static body
  PhysicsBodyEntry* owner = nullptr;
  bool trigger = false;
  BoxShape shape;
};

/// What the world keeps for one body that takes part.
struct PhysicsBodyEntry {
  PhysicsBody* body = nullptr;  // valid while registered
  size_t index = 0;             // in Impl::bodies
  b2Body* b2 = nullptr;
  std::vector<PhysicsColliderEntry*> colliders;
  bool kinematic = false;  // as last applied to Box2D
  bool freezeRotation = true;
  bool massDirty = true;
  bool warned = false;
  bool placed = false;   // the last placement was realised and is to be written back
  b2Vec2 target{0, 0};   // where the placement of this step should end
  b2Vec2 settled{0, 0};  // where the body stood after the last step
  float angle = 0;       // Box2D angle at the start of this step
};

namespace {

PhysicsColliderEntry* EntryOf(b2Fixture* fixture) {
  uintptr_t pointer = fixture->GetUserData().pointer;       // Box2D keeps user data as an integer
  return reinterpret_cast<PhysicsColliderEntry*>(pointer);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
  struct Watch {
    const Transform* transform;
    uint64_t version;
  };
  struct Bin {
    b2Body* body;
    int count;
  };

  b2World world{b2Vec2(0, 0)};
  std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;  // registration order; null = removed
  std::vector<Watch> watches;                                    // by collider index: the version last synced
  // Colliders by transform: the transforms that moved since the last step are all that is redone.
  std::unordered_multimap<const Transform*, PhysicsColliderEntry*> byTransform;
  TransformWatcher moves;
  std::vector<PhysicsColliderEntry*> movedScratch;
  std::vector<PhysicsColliderEntry*> dirtyList;
  std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
  std::vector<Bin> bins;
  size_t openBin = 0;
  bool collidersRemoved = false, bodiesRemoved = false;
  bool ownersDirty = false;
  bool adopted = false;
  bool recordingReplaced = false;
  uint32_t nextSerial = 1;
  ContactDispatcher contacts;
  uint32_t layerMask[LAYER_COUNT];

  Impl() {
    world.SetAllowSleeping(false);  // a resting car must still see a trigger switched on under it
    world.SetContinuousPhysics(true);
    world.SetAutoClearForces(false);  // no forces are ever applied
    world.SetContactListener(this);
    world.SetContactFilter(this);
    for (uint32_t& mask : layerMask)
      mask = 0xffffffffu;
    contacts.isCurrent = &IsCurrent;
  }

  // Box2D callbacks -----------------------------------------------------------------------

  void BeginContact(b2Contact* contact) override { Record(*contact, true); }
  void EndContact(b2Contact* contact) override { Record(*contact, false); }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() && b->IsSensor()) return false;
    const PhysicsColliderEntry* ea = EntryOf(a);
    const PhysicsColliderEntry* eb = EntryOf(b);
    int la = ea->collider->GetGameObject()->Layer();
    int lb = eb->collider->GetGameObject()->Layer();
    if (la < 0 || la >= LAYER_COUNT || lb < 0 || lb >= LAYER_COUNT) return true;
    return (layerMask[la] >> lb) & 1u;
  }

  void Record(b2Contact& contact, bool begin) {
    ContactEvent event;
    event.begin = begin;
    event.replaced = !begin && recordingReplaced;
    event.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    b2Fixture* fixtures[2] = {contact.GetFixtureA(), contact.GetFixtureB()};
    for (int i = 0; i < 2; ++i) {
      PhysicsColliderEntry* entry = EntryOf(fixtures[i]);
      event.sides[i].collider = entry->collider;
      event.sides[i].body = entry->owner ? entry->owner->body : nullptr;
      event.sides[i].serial = entry->serial;
    }
    if (begin && !event.trigger) {
      b2WorldManifold manifold;
      contact.GetWorldManifold(&manifold);
      event.normal = FromGround(manifold.normal);  // from fixture A towards fixture B
      event.pointCount = std::min(contact.GetManifold()->pointCount, 2);
      for (int i = 0; i < event.pointCount; ++i)
        event.points[i] = FromGround(manifold.points[i]);
    }
    contacts.Record(event);
  }

  // Registration --------------------------------------------------------------------------

  void Adopt() {
    adopted = true;
    ForEachLoadedObject(
        [&](GameObject& object) {
          for (const auto& component : object.Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* body = dynamic_cast<PhysicsBody*>(component.get()); body && !body->physicsEntry) AddBody(*body);
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && !collider->physicsEntry) {
              AddCollider(*collider);
            }
          }
        },
        false);
  }

  void MarkDirty(PhysicsColliderEntry& entry) {
    entry.dirty = true;
    if (entry.queued) return;
    entry.queued = true;
    dirtyList.push_back(&entry);
  }

  void AddCollider(Collider& collider) {
    auto* box = dynamic_cast<BoxCollider*>(&collider);
    if (!box || collider.physicsEntry) return;
    auto entry = std::make_unique<PhysicsColliderEntry>();
    entry->collider = box;
    entry->transform = &box->GetTransform();
    entry->index = colliders.size();
    entry->serial = nextSerial++;
    collider.physicsEntry = entry.get();
    if (byTransform.count(entry->transform) == 0) moves.Watch(box->GetTransform());
    byTransform.emplace(entry->transform, entry.get());
    watches.push_back({entry->transform, entry->transform->Version()});
    MarkDirty(*entry);
    colliders.push_back(std::move(entry));
  }

  void ForgetTransform(PhysicsColliderEntry& entry) {
    auto range = byTransform.equal_range(entry.transform);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == &entry) {
        byTransform.erase(it);
        break;
      }
    }
    if (byTransform.count(entry.transform) == 0) moves.Unwatch(entry.collider->GetTransform());
  }

  void RemoveCollider(Collider& collider) {
    PhysicsColliderEntry* entry = collider.physicsEntry;
    if (!entry) return;
    Detach(*entry);
    collider.physicsEntry = nullptr;
    if (entry->queued) dirtyList.erase(std::remove(dirtyList.begin(), dirtyList.end(), entry), dirtyList.end());
    ForgetTransform(*entry);
    watches[entry->index].transform = nullptr;
    colliders[entry->index].reset();
    collidersRemoved = true;
  }

  void AddBody(PhysicsBody& body) {
    if (body.physicsEntry) return;
    auto entry = std::make_unique<PhysicsBodyEntry>();
    entry->body = &body;
    entry->index = bodies.size();
    body.physicsEntry = entry.get();
    bodies.push_back(std::move(entry));
    ownersDirty = true;
  }

  void RemoveBody(PhysicsBody& body) {
    PhysicsBodyEntry* entry = body.physicsEntry;
    if (!entry) return;
    // Destroying the Box2D body ends its contacts; their sides still read the owner.
    if (entry->b2) world.DestroyBody(entry->b2);
    for (PhysicsColliderEntry* c : entry->colliders) {
      c->fixture = nullptr;
      c->owner = nullptr;
      MarkDirty(*c);
    }
    body.physicsEntry = nullptr;
    bodies[entry->index].reset();
    bodiesRemoved = true;
    ownersDirty = true;
  }

  /// Takes the collider's fixture out of Box2D. Its contacts end, unless replaced is set: the
  /// fixture is about to be put back on another body, and contacts that go on are not news.
  void Detach(PhysicsColliderEntry& entry, bool replaced = false) {
    recordingReplaced = replaced;
    if (entry.ownBody) {
      world.DestroyBody(entry.ownBody);
    } else if (entry.fixture && entry.bin >= 0) {
      Bin& bin = bins[static_cast<size_t>(entry.bin)];
      bin.body->DestroyFixture(entry.fixture);
      --bin.count;
    } else if (entry.fixture && entry.owner) {
      PhysicsBodyEntry& owner = *entry.owner;
      owner.b2->DestroyFixture(entry.fixture);
      owner.colliders.erase(std::remove(owner.colliders.begin(), owner.colliders.end(), &entry), owner.colliders.end());
      owner.massDirty = true;
    }
    recordingReplaced = false;
    entry.ownBody = nullptr;
    entry.fixture = nullptr;
    entry.bin = -1;
    entry.owner = nullptr;
  }

  void CompactColliders() {
    size_t out = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
      if (!colliders[i]) continue;
      if (out != i) {
        colliders[out] = std::move(colliders[i]);
        watches[out] = watches[i];
      }
      colliders[out]->index = out;
      ++out;
    }
    colliders.resize(out);
    watches.resize(out);
  }

  void CompactBodies() {
    size_t out = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (!bodies[i]) continue;
      if (out != i) bodies[out] = std::move(bodies[i]);
      bodies[out]->index = out;
      ++out;
    }
    bodies.resize(out);
  }

  // Bringing Box2D up to date -------------------------------------------------------------

  void WarnOnce(bool& warned, const Component& component, const char* what) {
    if (warned) return;
    warned = true;
    Log::Warning("physics: " + component.TypeName() + " on '" + component.Name() + "' has " + what +
                 " that is not a number; it is left where it was");
  }

  void SyncBody(PhysicsBodyEntry& entry) {
    PhysicsBody& body = *entry.body;
    const Transform& t = body.GetTransform();
    if (!entry.b2) {
      Vec3 p = t.Position();
      Quat r = t.Rotation();
      if (!IsFinite(p) || !IsFinite(r)) {
        WarnOnce(entry.warned, body, "a position");
        return;
      }
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = ToGround(p);
      def.angle = AngleFromYaw(GroundBox::Heading(r));
      def.fixedRotation = body.freezeRotation;
      def.bullet = true;  // cars must not pass through each other either
      def.allowSleep = false;
      entry.b2 = world.CreateBody(&def);
      entry.freezeRotation = body.freezeRotation;
      entry.kinematic = body.kinematic;
      entry.settled = def.position;
      entry.massDirty = true;
      ownersDirty = true;  // colliders waiting for this body can now be attached
    }
    if (entry.freezeRotation != body.freezeRotation) {
      entry.b2->SetFixedRotation(body.freezeRotation);
      entry.freezeRotation = body.freezeRotation;
      entry.massDirty = true;
    }
    if (entry.kinematic != body.kinematic) {
      entry.kinematic = body.kinematic;
      entry.massDirty = true;
    }
  }

  void ApplyMass(PhysicsBodyEntry& entry) {
    entry.massDirty = false;
    entry.b2->ResetMassData();
    if (!entry.kinematic) return;
    b2MassData mass;
    entry.b2->GetMassData(&mass);
    mass.mass *= KINEMATIC_MASS_SCALE;
    mass.I *= KINEMATIC_MASS_SCALE;
    entry.b2->SetMassData(&mass);
  }

  void SyncCollider(PhysicsColliderEntry& entry) {
    entry.dirty = false;
    watches[entry.index].version = entry.transform->Version();
    BoxCollider& collider = *entry.collider;
    PhysicsBody* ownerBody = collider.AttachedBody();
    PhysicsBodyEntry* owner = ownerBody ? ownerBody->physicsEntry : nullptr;
    if (owner && !owner->b2) owner = nullptr;  // its body could not be placed yet
    if (ownerBody && !owner) {
      Detach(entry);  // moves with a body that takes no part
      return;
    }

    GroundBox box = collider.Footprint();
    if (!IsFinite(box.center) || !std::isfinite(box.yaw) || !std::isfinite(box.halfX) || !std::isfinite(box.halfZ)) {
      WarnOnce(entry.warned, collider, "a position or size");
      return;
    }
    BoxShape shape;
    shape.halfX = std::max(box.halfX, MIN_HALF_EXTENT);
    shape.halfZ = std::max(box.halfZ, MIN_HALF_EXTENT);
    b2Vec2 center = ToGround(box.center);
    float angle = AngleFromYaw(box.yaw);
    if (owner) {
      // In the frame of the body's object, which is where its Box2D body is put this step.
      const Transform& bodyTransform = ownerBody->GetTransform();
      b2Transform frame(ToGround(bodyTransform.Position()),
                        b2Rot(AngleFromYaw(GroundBox::Heading(bodyTransform.Rotation()))));
      shape.center = b2MulT(frame, center);
      shape.angle = BoxAngle(angle - frame.q.GetAngle());
    } else {
      shape.center = center;
      shape.angle = BoxAngle(angle);
    }

    bool attachedRight = owner ? (entry.fixture && entry.owner == owner) : (entry.fixture && !entry.owner);
    if (!attachedRight || entry.trigger != collider.IsTrigger()) {
      Detach(entry);
      Attach(entry, owner, shape);
    } else if (!shape.SameAs(entry.shape)) {
      Reshape(entry, shape);
    }
  }

  Bin& OpenBin() {
    if (openBin < bins.size() && bins[openBin].count < SHARED_BIN_CAPACITY) return bins[openBin];
    for (size_t i = 0; i < bins.size(); ++i) {
      if (bins[i].count < SHARED_BIN_CAPACITY) {
        openBin = i;
        return bins[i];
      }
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    bins.push_back({world.CreateBody(&def), 0});
    openBin = bins.size() - 1;
    return bins.back();
  }

  void Attach(PhysicsColliderEntry& entry, PhysicsBodyEntry* owner, const BoxShape& shape) {
    bool shared = !owner && !entry.movable;
    b2PolygonShape polygon;
    if (owner || shared) {
      polygon.SetAsBox(shape.halfX, shape.halfZ, shape.center, shape.angle);
    } else {
      polygon.SetAsBox(shape.halfX, shape.halfZ);
    }
    b2FixtureDef def;
    def.shape = &polygon;
    def.density = 1;
    def.friction = 0;  // cars slide along what they graze
    def.restitution = 0;
    def.isSensor = entry.collider->IsTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
    entry.trigger = def.isSensor;
    entry.shape = shape;
    if (owner) {
      entry.fixture = owner->b2->CreateFixture(&def);
      entry.owner = owner;
      owner->colliders.push_back(&entry);
      owner->massDirty = true;
    } else if (shared) {
      Bin& bin = OpenBin();
      entry.fixture = bin.body->CreateFixture(&def);
      entry.bin = static_cast<int>(&bin - bins.data());
      ++bin.count;
    } else {
      b2BodyDef bodyDef;
      bodyDef.type = b2_staticBody;
      bodyDef.position = shape.center;
      bodyDef.angle = shape.angle;
      entry.ownBody = world.CreateBody(&bodyDef);
      entry.fixture = entry.ownBody->CreateFixture(&def);
    }
  }

  /// Changes the box in place, so that contacts in progress go on.
  void Reshape(PhysicsColliderEntry& entry, const BoxShape& shape) {
    if (entry.bin >= 0) {
      // Scenery that starts to move gets a body of its own; its contacts carry over.
      entry.movable = true;
      Detach(entry, true);
      Attach(entry, nullptr, shape);
      return;
    }
    auto* polygon = static_cast<b2PolygonShape*>(entry.fixture->GetShape());
    if (entry.ownBody) {
      if (!shape.SameSize(entry.shape)) polygon->SetAsBox(shape.halfX, shape.halfZ);
      entry.ownBody->SetTransform(shape.center, shape.angle);  // also refreshes its broad-phase box
    } else {
      polygon->SetAsBox(shape.halfX, shape.halfZ, shape.center, shape.angle);
      entry.owner->massDirty = true;  // its broad-phase box follows when the body is stepped
    }
    entry.shape = shape;
  }

  /// Turns the position the game gave the body into this step's movement.
  void Place(PhysicsBodyEntry& entry, float dt) {
    entry.placed = false;
    if (!entry.b2) return;
    PhysicsBody& body = *entry.body;
    const Transform& t = body.GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (!IsFinite(position) || !IsFinite(rotation)) {
      WarnOnce(entry.warned, body, "a position");
      entry.b2->SetLinearVelocity(b2Vec2(0, 0));
      entry.b2->SetAngularVelocity(0);
      return;
    }
    b2Vec2 target = ToGround(position);
    float angle = AngleFromYaw(GroundBox::Heading(rotation));
    b2Vec2 current = entry.b2->GetPosition();
    bool turned = std::fabs(AngleDelta(entry.b2->GetAngle(), angle)) > SHAPE_EPSILON;
    b2Vec2 move = target - current;
    const float maxSweep = PhysicsBody::MAX_SWEEP_DISTANCE;
    bool teleport = body.teleportPending || body.kinematic || move.LengthSquared() > maxSweep * maxSweep;
    body.teleportPending = false;
    if (teleport) {
      if (move.LengthSquared() > 0 || turned) entry.b2->SetTransform(target, angle);
      current = target;
    } else if (turned) {
      entry.b2->SetTransform(current, angle);
    } else {
      angle = entry.b2->GetAngle();
    }
    entry.angle = angle;
    if (body.kinematic) {
      entry.b2->SetLinearVelocity(b2Vec2(0, 0));
      entry.b2->SetAngularVelocity(0);
      entry.settled = target;
      return;
    }
    b2Vec2 own = ToGround(body.velocity);
    entry.b2->SetLinearVelocity((1.0f / dt) * (target - current) + own);
    entry.b2->SetAngularVelocity(body.freezeRotation ? 0.0f : AngleFromYaw(body.angularVelocity.y));
    entry.target = target + dt * own;
    entry.placed = true;
  }

  /// Writes where the body ended up back to its object.
  void WriteBack(PhysicsBodyEntry& entry) {
    if (!entry.placed) return;
    PhysicsBody& body = *entry.body;
    Transform& t = body.GetTransform();
    b2Vec2 end = entry.b2->GetPosition();
    b2Vec2 settled;
    if ((end - entry.target).Length() < SETTLE_EPSILON) {
      settled = entry.target;
    } else if ((end - entry.settled).Length() < SETTLE_EPSILON) {
      settled = entry.settled;  // held where it stood: keep it there exactly
    } else {
      settled = end;
    }
    entry.settled = settled;
    Vec3 position = t.Position();
    if (position.x != settled.x || position.z != settled.y) t.SetPosition(Vec3(settled.x, position.y, settled.y));
    if (!body.freezeRotation) {
      float turn = AngleDelta(entry.angle, entry.b2->GetAngle());
      if (std::fabs(turn) > SHAPE_EPSILON)
        t.SetRotation(Quat::AngleAxis(YawFromAngle(turn), Vec3::Up()) * t.Rotation());
    }
  }

  void Sync(float dt) {
    if (!adopted) Adopt();
    if (collidersRemoved) CompactColliders();
    if (bodiesRemoved) CompactBodies();
    collidersRemoved = bodiesRemoved = false;
    for (auto& entry : bodies)
      SyncBody(*entry);
    if (ownersDirty) {
      ownersDirty = false;
      for (auto& entry : colliders)
        MarkDirty(*entry);
    }
    // Only the colliders whose transforms moved are looked at, in registration order.
    movedScratch.clear();
    for (Transform* t : moves.TakeMoved()) {
      auto range = byTransform.equal_range(t);
      if (range.first == range.second) moves.Unwatch(*t);  // left watched by an earlier world
      for (auto it = range.first; it != range.second; ++it)
        movedScratch.push_back(it->second);
    }
    std::sort(movedScratch.begin(), movedScratch.end(),
              [](const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) { return a->index < b->index; });
    for (PhysicsColliderEntry* entry : movedScratch) {
      if (entry->transform->Version() != watches[entry->index].version) SyncCollider(*entry);
    }
    for (size_t i = 0; i < dirtyList.size(); ++i) {
      PhysicsColliderEntry* entry = dirtyList[i];
      entry->queued = false;
      if (entry->dirty) SyncCollider(*entry);
    }
    dirtyList.clear();
    for (auto& entry : bodies) {
      if (!entry->b2) continue;
      if (entry->massDirty) ApplyMass(*entry);
      Place(*entry, dt);
    }
  }

  /// Whether this side's collider is still registered as it was and has a fixture.
  static bool IsCurrent(const ContactSide& side) {
    Collider* c = side.collider.Get();
    return c && c->physicsEntry && c->physicsEntry->fixture && c->physicsEntry->serial == side.serial;
  }

  void Step(float dt) {
    Sync(dt);
    world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    // A step with no time only updates the contacts, so that overlaps made by this step's moves
    // are reported now rather than one step late.
    world.Step(0, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    for (auto& entry : bodies) {
      if (entry) WriteBack(*entry);
    }
    contacts.Deliver();
  }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach back into it.
  for (auto& entry : impl->colliders) {
    if (!entry) continue;
    entry->collider->physicsEntry = nullptr;
    impl->moves.Unwatch(entry->collider->GetTransform());
  }
  for (auto& entry : impl->bodies) {
    if (entry) entry->body->physicsEntry = nullptr;
  }
  impl->world.SetContactListener(nullptr);
  impl->world.SetContactFilter(nullptr);
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
  if (!(dt > 0)) return;
  impl->Step(dt);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) {
    throw Error("layer out of range: " + std::to_string(layerA) + ", " + std::to_string(layerB));
  }
  auto set = [&](int a, int b) {
    if (ignore) {
      impl->layerMask[a] &= ~(1u << b);
    } else {
      impl->layerMask[a] |= 1u << b;
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Contacts in progress are filtered again and new pairs looked for at the next step.
  for (auto& entry : impl->colliders) {
    if (entry && entry->fixture) entry->fixture->Refilter();
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
  return !((impl->layerMask[layerA] >> layerB) & 1u);
}

size_t PhysicsWorld::ColliderCount() const {
  size_t count = 0;
  for (const auto& entry : impl->colliders) {
    if (entry && entry->fixture) ++count;
  }
  return count;
}

size_t PhysicsWorld::BodyCount() const {
  size_t count = 0;
  for (const auto& entry : impl->bodies) {
    if (entry && entry->b2) ++count;
  }
  return count;
}

size_t PhysicsWorld::TouchingContactCount() const {
  size_t count = 0;
  for (const b2Contact* c = impl->world.GetContactList(); c; c = c->GetNext()) {
    if (c->IsTouching()) ++count;
  }
  return count;
}

uint64_t PhysicsWorld::DeliveredContacts() const { return impl->contacts.Delivered(); }

void PhysicsWorld::ColliderEnabled(Collider& collider) { impl->AddCollider(collider); }
void PhysicsWorld::ColliderDisabled(Collider& collider) { impl->RemoveCollider(collider); }
void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.physicsEntry) impl->MarkDirty(*collider.physicsEntry);
}
void PhysicsWorld::BodyEnabled(PhysicsBody& body) { impl->AddBody(body); }
void PhysicsWorld::BodyDisabled(PhysicsBody& body) { impl->RemoveBody(body); }
void PhysicsWorld::BodyGone() { impl->ownersDirty = true; }

}  // namespace mr
