// How positions the game sets for a car are realised: exactly while nothing is in the way,
// stopped at the face of what is, teleported when asked.
#include <cmath>

#include "engine/core/log.h"
#include "physics_fixture.h"

namespace mr::test {
namespace {

TEST_F(PhysicsTest, PositionsSetByTheGameAreKeptExactlyWhileNothingIsInTheWay) {
  GameObject* car = Car("Car", {0.3f, 0.5f, -7.1f});
  Box("FarWall", {30, 0, 30}, {2, 2, 2});
  DriverOf(car)->velocity = {3.7f, 0, 13.3f};
  Vec3 expected = car->transform.Position();
  for (int i = 0; i < 60; ++i) {
    expected = expected + Vec3(3.7f, 0, 13.3f) * engine.FixedDeltaTime();
    Step();
    Vec3 p = car->transform.Position();
    ASSERT_EQ(expected.x, p.x) << "step " << i;
    ASSERT_EQ(expected.y, p.y) << "step " << i;
    ASSERT_EQ(expected.z, p.z) << "step " << i;
  }
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
}

struct WallCase {
  const char* name;
  Vec3 travel;      // car velocity, world units per second
  Vec3 wallCenter;  // a wall 0.2 thick across the car's way
  Vec3 wallSize;
  Vec3 faceNormal;  // outward normal of the face the car meets
};

class WallHit : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallHit, CarStopsAtTheFaceAndGetsTheFaceNormal) {
  const WallCase& c = GetParam();
  GameObject* car = Car("Car", {0, 0.5f, 0}, {1, 1, 1});
  GameObject* wall = Box("Wall", c.wallCenter, c.wallSize);
  DriverOf(car)->velocity = c.travel;
  Step(100);

  // The car's leading face rests on the wall's face (Box2D keeps a gap under 0.02).
  Vec3 p = car->transform.Position();
  Vec3 face = c.wallCenter + c.faceNormal * 0.1f;
  Vec3 front = p - c.faceNormal * 0.5f;
  float gap = Vec3::Dot(front - face, c.faceNormal);
  EXPECT_GE(gap, 0.0f);
  EXPECT_LT(gap, 0.02f);
  EXPECT_EQ(0.5f, p.y);

  ContactRecorder* carLog = RecorderOf(car);
  ASSERT_EQ(1, carLog->Count("CollisionEnter"));
  const Collision& hit = carLog->Last("CollisionEnter")->collision;
  EXPECT_EQ(wall, hit.gameObject);
  ASSERT_EQ(2u, hit.contacts.size());
  for (const ContactPoint& cp : hit.contacts) {
    ExpectNear(c.faceNormal, cp.normal, 1e-4f);
    EXPECT_EQ(0.0f, cp.point.y);
    EXPECT_NEAR(0.0f, Vec3::Dot(cp.point - face, c.faceNormal), 0.02f);  // on the face
  }
  ContactRecorder* wallLog = RecorderOf(wall);
  ASSERT_EQ(1, wallLog->Count("CollisionEnter"));
  ExpectNear(-c.faceNormal, wallLog->Last("CollisionEnter")->collision.contacts.at(0).normal, 1e-4f);
  EXPECT_EQ(car, wallLog->Last("CollisionEnter")->collision.gameObject);
}

INSTANTIATE_TEST_SUITE_P(Directions, WallHit,
                         ::testing::Values(WallCase{"Forward", {0, 0, 10}, {0, 0, 3}, {4, 2, 0.2f}, {0, 0, -1}},
                                           WallCase{"Back", {0, 0, -10}, {0, 0, -3}, {4, 2, 0.2f}, {0, 0, 1}},
                                           WallCase{"Right", {10, 0, 0}, {3, 0, 0}, {0.2f, 2, 4}, {-1, 0, 0}},
                                           WallCase{"Left", {-10, 0, 0}, {-3, 0, 0}, {0.2f, 2, 4}, {1, 0, 0}},
                                           WallCase{"FastForward", {0, 0, 20}, {0, 0, 3.13f}, {4, 2, 0.2f}, {0, 0, -1}},
                                           WallCase{"FastLeft", {-20, 0, 0}, {-2.87f, 0, 0}, {0.2f, 2, 4}, {1, 0, 0}}),
                         [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CarSetPastTheMiddleOfAThinWallIsNotEjectedOnTheFarSide) {
  // A 0.2 thick wall whose near face is 0.03 ahead of the car: one step at 20 units per second
  // would put the car's front 0.37 past that face, beyond the wall's middle.
  GameObject* car = Car("Car", {0, 0.5f, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 0.63f}, {4, 2, 0.2f});
  Step();  // both take part from here, not yet touching
  ASSERT_TRUE(RecorderOf(car)->entries.empty());
  car->transform.SetPosition(car->transform.Position() + Vec3(0, 0, 0.4f));
  Step();
  float front = car->transform.Position().z + 0.5f;
  EXPECT_LE(front, 0.53f);
  EXPECT_GT(front, 0.51f);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  // Pressing on for a second keeps it on the near side.
  DriverOf(car)->velocity = {0, 0, 20};
  Step(50);
  EXPECT_LE(car->transform.Position().z + 0.5f, 0.53f);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
}

TEST_F(PhysicsTest, CarHeldAtAWallKeepsExactlyTheSamePosition) {
  // The game tells a stuck car by its position not changing from one step to the next.
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 2});
  Box("Block", {0, 0, 4}, {2, 2, 2});
  DriverOf(car)->velocity = {0, 0, 10};
  for (int i = 0; i < 30 && RecorderOf(car)->entries.empty(); ++i) Step();
  ASSERT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  Step();  // from the step after the hit on, it does not creep
  Vec3 held = car->transform.Position();
  EXPECT_NEAR(3.0f, held.z + 1, 0.02f);
  for (int i = 0; i < 30; ++i) {
    Step();
    ASSERT_EQ(held.x, car->transform.Position().x);
    ASSERT_EQ(held.z, car->transform.Position().z);
  }
  // Standing still against it as well.
  DriverOf(car)->velocity = {};
  Step(10);
  EXPECT_EQ(held.z, car->transform.Position().z);
}

TEST_F(PhysicsTest, CarGrazingAWallSlidesAlongIt) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 1.1f}, {40, 2, 0.2f});
  DriverOf(car)->velocity = {10, 0, 10};
  Step(25);
  Vec3 p = car->transform.Position();
  EXPECT_NEAR(1.0f, p.z + 0.5f, 0.02f);  // pressed on the face
  EXPECT_NEAR(5.0f, p.x, 0.05f);         // the part along the wall is not lost
}

TEST_F(PhysicsTest, TeleportCrossesWallsWithoutContacts) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 1}, {4, 2, 0.2f});
  car->GetComponent<PhysicsBody>()->Teleport({0, 0, 1.8f});
  Step();
  EXPECT_EQ(1.8f, car->transform.Position().z);
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
}

TEST_F(PhysicsTest, JumpLongerThanTheSweepIsATeleport) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 3}, {4, 2, 0.2f});
  car->transform.SetPosition({0, 0, 6});
  Step();
  EXPECT_EQ(6.0f, car->transform.Position().z);
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  // A short move is swept and stops.
  car->transform.SetPosition({0, 0, 2});
  Step();
  car->transform.SetPosition({0, 0, 3.4f});
  Step();
  EXPECT_NEAR(2.9f, car->transform.Position().z + 0.5f, 0.02f);  // stopped at the near face
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
}

TEST_F(PhysicsTest, TeleportIntoAWallIsPushedOutTowardsTheNearerFace) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Block", {0, 0, 5}, {4, 2, 2});
  car->GetComponent<PhysicsBody>()->Teleport({0, 0, 3.8f});  // 0.3 deep into the near face
  Step(30);
  EXPECT_NEAR(3.5f, car->transform.Position().z, 0.02f);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
}

TEST_F(PhysicsTest, OwnVelocityMovesTheBodyOnTopOfPlacements) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  auto* body = car->GetComponent<PhysicsBody>();
  body->SetVelocity({0, 0, 5});
  DriverOf(car)->velocity = {2, 0, 0};
  Step(50);
  ExpectNear({2, 0, 5}, car->transform.Position(), 1e-3f);
  ExpectNear({0, 0, 5}, body->Velocity(), 0);  // placements never change it
}

TEST_F(PhysicsTest, KinematicBodyGoesWhereItIsPutAndOthersStopAtIt) {
  GameObject* parked = Car("Parked", {0, 0, 3}, {1, 1, 1});
  auto* body = parked->GetComponent<PhysicsBody>();
  body->SetKinematic(true);
  body->SetVelocity({0, 0, 4});
  Box("Wall", {0, 0, 5}, {4, 2, 0.2f});
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  DriverOf(car)->velocity = {0, 0, 10};
  Step(40);
  EXPECT_EQ(3.0f, parked->transform.Position().z);  // neither pushed nor moved by its velocity
  EXPECT_NEAR(2.0f, car->transform.Position().z, 0.02f);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  EXPECT_EQ(1, RecorderOf(parked)->Count("CollisionEnter"));
  // Put into the wall, it stays there.
  parked->transform.SetPosition({0, 0, 4.9f});
  Step(5);
  EXPECT_EQ(4.9f, parked->transform.Position().z);
  ExpectNear({0, 0, 4}, body->Velocity(), 0);
}

TEST_F(PhysicsTest, PauseAndResumeKeepVelocitiesAndContacts) {
  // As the cars pause: save the velocities, make the body kinematic; resume restores them.
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Zone", {0, 0, 0}, {3, 1, 3}, true);
  auto* body = car->GetComponent<PhysicsBody>();
  body->SetVelocity({0.5f, 0, 0.25f});
  body->SetAngularVelocity({0, 30, 0});
  Step(2);
  ASSERT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));

  Vec3 savedVelocity = body->Velocity();
  Vec3 savedAngular = body->AngularVelocity();
  body->SetKinematic(true);
  Vec3 pausedAt = car->transform.Position();
  Step(20);
  EXPECT_EQ(pausedAt.x, car->transform.Position().x);
  EXPECT_EQ(pausedAt.z, car->transform.Position().z);
  body->SetVelocity(savedVelocity);
  body->SetAngularVelocity(savedAngular);
  body->SetKinematic(false);
  Step();

  ExpectNear({0.5f, 0, 0.25f}, body->Velocity(), 0);
  ExpectNear({0, 30, 0}, body->AngularVelocity(), 0);
  EXPECT_GT(car->transform.Position().x, pausedAt.x);  // moving again
  // Still inside the zone: no exit on pause and no second enter on resume.
  EXPECT_EQ((std::vector<std::string>{"TriggerEnter"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, RotationSetByTheGameTurnsTheBoxAndFrozenRotationIsNotTurnedByContacts) {
  // A 1 x 3 car turned a quarter turn is 3 wide: it now reaches 0.05 into a wall to its right.
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 3});
  Box("Wall", {1.55f, 0, 0}, {0.2f, 2, 6});
  Step();
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  car->transform.SetRotation(Quat::Euler(0, 90, 0));
  Step(20);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  EXPECT_NEAR(90.0f, car->transform.EulerAngles().y, 1e-3f);  // frozen: pushed out, never turned
  EXPECT_LT(car->transform.Position().x, 0.0f);
}

TEST_F(PhysicsTest, UnfrozenBodyTurnsWithItsAngularVelocity) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  auto* body = car->GetComponent<PhysicsBody>();
  body->SetFreezeRotation(false);
  body->SetAngularVelocity({0, 45, 0});
  Step(50);  // one second
  EXPECT_NEAR(45.0f, car->transform.EulerAngles().y, 0.05f);
  body->SetFreezeRotation(true);
  Step(10);
  EXPECT_NEAR(45.0f, car->transform.EulerAngles().y, 0.05f);
}

TEST_F(PhysicsTest, BodyUnderAMovedParentFollowsItAndIsWrittenBackInWorldSpace) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform.SetPosition({10, 0, 0});
  holder->transform.SetRotation(Quat::Euler(0, 90, 0));
  GameObject* car = Car("Car", {10, 0, 0}, {1, 1, 1});
  car->transform.SetParent(&holder->transform, true);
  Box("Wall", {12, 0, 0}, {0.2f, 2, 4});
  // The driver moves the car in world space; the settled position is written back through the
  // turned parent.
  DriverOf(car)->velocity = {10, 0, 0};
  Step(30);
  EXPECT_NEAR(11.4f, car->transform.Position().x, 0.02f);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
}

TEST_F(PhysicsTest, PositionThatIsNotANumberIsReportedAndIgnored) {
  LogCapture log(LogLevel::Warning);
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Step();
  car->transform.SetPosition({NAN, 0, 0});
  Step(3);
  EXPECT_TRUE(log.Contains("'Car'"));
  size_t warnings = log.Count(LogLevel::Warning);
  EXPECT_GE(warnings, 1u);
  Step(3);
  EXPECT_EQ(warnings, log.Count(LogLevel::Warning));  // said once, not every step
  car->transform.SetPosition({0.2f, 0, 0});
  Step();
  EXPECT_EQ(0.2f, car->transform.Position().x);
}

}  // namespace
}  // namespace mr::test
