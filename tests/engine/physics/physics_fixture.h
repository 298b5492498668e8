// A small headless world for the contacts tests: an engine with a physics world, helpers that
// build walls, triggers and cars as the game's templates do, a behaviour that records every
// contact it receives, and one that drives a car by setting its position each physics step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace mr::test {

/// Records the contacts of its object, and appends "receiver kind other" to a shared journal.
class ContactRecorder : public Behaviour {
 public:
  struct Entry {
    std::string kind;     // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
    std::string other;    // name of the other collider's object
    Collision collision;  // for collisions
    long frame = 0;
  };

  std::vector<Entry> entries;
  std::vector<std::string>* journal = nullptr;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.kind);
    return out;
  }
  const Entry* Last(const std::string& kind) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }

  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other, nullptr); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other, nullptr); }
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider, &c); }

 private:
  void Add(const char* kind, Collider& other, const Collision* c) {
    Entry e;
    e.kind = kind;
    e.other = other.Name();
    if (c) e.collision = *c;
    e.frame = Time::FrameCount();
    entries.push_back(e);
    if (journal) journal->push_back(Name() + " " + kind + " " + other.Name());
  }
};

/// The straight movement rule: each physics step the position moves by velocity x step.
class Driver : public Behaviour {
 public:
  Vec3 velocity;
  void FixedUpdate() override {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + velocity * Time::DeltaTime());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  std::vector<std::string> journal;

  /// One frame of one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.RunFrame(engine.FixedDeltaTime());
  }

  ContactRecorder* Record(GameObject* object) {
    auto* r = object->AddComponent<ContactRecorder>();
    r->journal = &journal;
    return r;
  }

  /// A static box with a recorder; size is (x, height, z).
  GameObject* Box(const std::string& name, const Vec3& center, const Vec3& size, bool trigger = false, float yaw = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(center);
    o->transform.SetRotation(Quat::Euler(0, yaw, 0));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    Record(o);
    return o;
  }

  /// A car: a body with a box on its own object, a recorder and a driver (standing still).
  GameObject* Car(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 2}, float yaw = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(position);
    o->transform.SetRotation(Quat::Euler(0, yaw, 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<PhysicsBody>();
    Record(o);
    o->AddComponent<Driver>();
    return o;
  }

  static ContactRecorder* RecorderOf(GameObject* o) { return o->GetComponent<ContactRecorder>(); }
  static Driver* DriverOf(GameObject* o) { return o->GetComponent<Driver>(); }
};

/// Both components within a tolerance.
inline void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace mr::test
