// Colliders and bodies on their own: footprints, storage without a physics world, and a world
// installed after the scene was built.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "physics_fixture.h"

namespace mr::test {
namespace {

// Position, euler angles and scale are local to the parent; center and size are the collider's own
// values before scaling. The expected values are in world space, with half extents along the box's
// own turned axes.
struct FootprintCase {
  const char* name;
  Vec3 position, eulerDeg, scale, center, size;
  Vec3 parentPosition;
  float parentYaw;
  Vec3 expectedCenter;
  float expectedYaw;
  float expectedHalfX, expectedHalfZ;
};

class Footprints : public ::testing::TestWithParam<FootprintCase> {
 protected:
  // No PhysicsWorld is added, so the footprint has to come from the transforms and the collider's
  // stored values alone.
  Engine engine;
};

TEST_P(Footprints, FollowTheObjectsPlaceTurnAndScale) {
  const FootprintCase& c = GetParam();
  GameObject* parent = GameObject::Create("Parent");
  parent->transform.SetPosition(c.parentPosition);
  parent->transform.SetRotation(Quat::Euler(0, c.parentYaw, 0));
  GameObject* o = GameObject::Create("Box", &parent->transform);
  o->transform.SetLocalPosition(c.position);
  o->transform.SetLocalEulerAngles(c.eulerDeg);
  o->transform.SetLocalScale(c.scale);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter(c.center);
  box->SetSize(c.size);
  GroundBox f = box->Footprint();
  ExpectNear(c.expectedCenter, f.center, 1e-4f);
  EXPECT_NEAR(0.0f, DeltaAngle(c.expectedYaw, f.yaw), 1e-3f);
  EXPECT_NEAR(c.expectedHalfX, f.halfX, 1e-4f);
  EXPECT_NEAR(c.expectedHalfZ, f.halfZ, 1e-4f);
}

// UnderTurnedParent: under a parent yaw of 90 the local offset of 4 along z runs along x, giving
// 10 + 4 = 14 and a yaw of 90 + 30 = 120. Scaled: the centre moves to 0.5 * 2 = 1 and the z half
// extent is 1 * 3 / 2 = 1.5, positive despite the mirrored scale. Plain sits at height 2 but
// expects its centre at height 0. PitchedStraightUp leaves the z axis without a direction on the
// ground, so the heading can't be read from it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Footprints,
    ::testing::Values(
        FootprintCase{"Plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 5, 4}, {}, 0, {1, 0, 3}, 0, 1, 2},
        // The centre is in the object's frame: turned a quarter turn, +z of the box points to +x.
        FootprintCase{
            "TurnedOffset", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 2}, {1, 1, 3}, {}, 0, {2, 0, 0}, 90, 0.5f, 1.5f},
        FootprintCase{
            "Scaled", {0, 0, 0}, {0, 0, 0}, {2, 1, -3}, {0.5f, 0, 0}, {1, 1, 1}, {}, 0, {1, 0, 0}, 0, 1, 1.5f},
        FootprintCase{"UnderTurnedParent",
                      {0, 0, 4},
                      {0, 30, 0},
                      {1, 1, 1},
                      {0, 0, 0},
                      {2, 1, 2},
                      {10, 0, 0},
                      90,
                      {14, 0, 0},
                      120,
                      1,
                      1},
        // Spinning about its own x axis (a coin): the heading on the ground stays.
        FootprintCase{
            "Pitched", {0, 0, 0}, {60, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {}, 0, {0, 0, 0}, 45, 0.5f, 0.5f},
        FootprintCase{"PitchedStraightUp",
                      {0, 0, 0},
                      {-90, 30, 0},
                      {1, 1, 1},
                      {0, 0, 0},
                      {1, 1, 1},
                      {},
                      0,
                      {0, 0, 0},
                      30,
                      0.5f,
                      0.5f}),
    [](const ::testing::TestParamInfo<FootprintCase>& info) { return std::string(info.param.name); });

// Turned by 90 degrees, the box covers x 8 to 12 and z -0.5 to 0.5.
TEST(GroundBoxTest, ContainsPointsInItsTurnedFrameIncludingTheEdge) {
  GroundBox box;
  box.center = {10, 0, 0};
  box.yaw = 90;  // its own z runs along world x
  box.halfX = 0.5f;
  box.halfZ = 2;
  EXPECT_TRUE(box.Contains({11.9f, 7, 0}));  // height is ignored
  EXPECT_TRUE(box.Contains({12, 0, 0.5f}));  // corner
  // One unit along world z is past the half width of 0.5, but would be inside the half length of 2
  // if the yaw were ignored.
  EXPECT_FALSE(box.Contains({10, 0, 1}));
  EXPECT_FALSE(box.Contains({12.1f, 0, 0}));
}

TEST(ComponentsWithoutWorld, StoreTheirValues) {
  Engine engine;  // no physics world installed: game logic tests run like this
  GameObject* car = GameObject::Create("Car");
  auto* body = car->AddComponent<PhysicsBody>();
  auto* box = car->AddComponent<BoxCollider>();
  body->SetKinematic(true);
  body->SetVelocity({1, 0, 2});
  body->SetAngularVelocity({0, 90, 0});
  body->SetFreezeRotation(false);
  box->SetTrigger(true);
  box->SetSize({2, 1, 4});
  box->SetCenter({0, 0, 1});
  // A frame passes between writing and reading, so the checks below also show that nothing
  // integrates, damps or clears the stored values.
  engine.RunFrame(0.1f);
  EXPECT_TRUE(body->IsKinematic());
  ExpectNear({1, 0, 2}, body->Velocity(), 0);
  ExpectNear({0, 90, 0}, body->AngularVelocity(), 0);
  EXPECT_FALSE(body->FreezeRotation());
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(body, box->AttachedBody());
  body->Teleport({3, 0, 4});
  engine.RunFrame(0.1f);
  ExpectNear({3, 0, 4}, car->transform.Position(), 0);  // nothing moves it on its own
  // Disabling and destroying also have to work with no world to take the collider out of; getting
  // through the last frame is the whole check.
  box->SetEnabled(false);
  Destroy(car);
  engine.RunFrame(0.1f);
}

// The lookup goes up past objects without a body, here from the grandchild over the bare child to
// the root.
TEST(ComponentsWithoutWorld, AttachedBodyIsTheNearestBodyAbove) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  auto* rootBody = root->AddComponent<PhysicsBody>();
  GameObject* child = GameObject::Create("Child", &root->transform);
  GameObject* grandchild = GameObject::Create("Grandchild", &child->transform);
  auto* deep = grandchild->AddComponent<BoxCollider>();
  EXPECT_EQ(rootBody, deep->AttachedBody());
  // The collider already had the root's body, so the answer must change when a nearer one appears
  // later.
  auto* childBody = child->AddComponent<PhysicsBody>();
  EXPECT_EQ(childBody, deep->AttachedBody());
  GameObject* loose = GameObject::Create("Loose");
  EXPECT_EQ(nullptr, loose->AddComponent<BoxCollider>()->AttachedBody());
}

// Car and zone both sit at the origin and overlap, but no contact can be reported until a world
// exists. The first frame runs without one, so the world has to collect components that were
// created before it.
TEST(WorldInstalledLater, TakesOverTheObjectsAlreadyThere) {
  Engine engine;
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<BoxCollider>();
  car->AddComponent<PhysicsBody>();
  auto* log = car->AddComponent<ContactRecorder>();
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  GameObject* off = GameObject::Create("Off");
  off->AddComponent<BoxCollider>();
  off->SetActive(false);
  engine.RunFrame(engine.FixedDeltaTime());
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  EXPECT_EQ(world, PhysicsWorld::Current());
  engine.RunFrame(engine.FixedDeltaTime());
  // The car's box and the zone count; the inactive object's collider doesn't.
  EXPECT_EQ(2u, world->ColliderCount());
  EXPECT_EQ(1u, world->BodyCount());
  EXPECT_EQ(1, log->Count("TriggerEnter"));
}

TEST(WorldTeardown, EngineWithObjectsInContactShutsDownCleanly) {
  // Counted before the engine exists and again after the inner scope has destroyed it, so an
  // object that outlives the shutdown shows up as a difference.
  size_t before = Object::LiveCount();
  {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    for (int i = 0; i < 3; ++i) {
      GameObject* car = GameObject::Create("Car");
      car->transform.SetPosition({i * 0.5f, 0, 0});
      car->AddComponent<BoxCollider>();
      car->AddComponent<PhysicsBody>();
    }
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    for (int i = 0; i < 3; ++i) engine.RunFrame(engine.FixedDeltaTime());
  }
  EXPECT_EQ(before, Object::LiveCount());
}

}  // namespace
}  // namespace mr::test
