/*
 * Pins down how a car's headings, grid position and measured distances are worked out. The static
 * direction functions are tested with plain vectors and no engine. Other tests stand a probe car
 * on a loaded map: the fixture loads the map, which also makes the scene, and only then places the
 * car, whose start values need that scene. Refused input is checked by the exact text of the
 * thrown error, so rewording a message or changing its number of decimals fails here.
 */
#include "game/cars/car_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "car_test_support.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/physics/physics_body.h"
#include "game/cars/turn_test_controller.h"
#include "game/cars/wheel_controller.h"
#include "game/map/grid_direction.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

using test::CarWorld;
using test::ProbeCar;

const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

// The angle is in degrees, positive to the right. The sense is relative to the car, not the map:
// from Left to Forward is 90 with sense Right, and no turn at all has sense Forward.
struct AngleCase {
  Vec3 from, to;
  float angle;
  Vec3 sense;
};

class DirectionAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DirectionAngles, FollowTheTurnTable) {
  const AngleCase& c = GetParam();
  EXPECT_EQ(CarController::GetDirectionAngle(c.from, c.to), c.angle);
  float angle = 0;
  Vec3 sense;
  CarController::GetTurnDirectionAngle(c.from, c.to, angle, sense);
  EXPECT_EQ(angle, c.angle);
  EXPECT_EQ(sense, c.sense) << Format::Vector(sense);
  // The angle really turns the one heading into the other.
  EXPECT_EQ(CarController::ClampDirectionVector(GridDirection::Rotate(c.from, c.angle)), c.to);
}

// Each pair of from and to appears once. A half turn is +180, not -180, with sense Back, and the
// comparison is exact, so the sign matters.
INSTANTIATE_TEST_SUITE_P(AllSixteen, DirectionAngles,
                         ::testing::Values(AngleCase{F, F, 0, F}, AngleCase{F, L, -90, L}, AngleCase{F, R, 90, R},
                                           AngleCase{F, B, 180, B}, AngleCase{L, F, 90, R}, AngleCase{L, L, 0, F},
                                           AngleCase{L, R, 180, B}, AngleCase{L, B, -90, L}, AngleCase{R, F, -90, L},
                                           AngleCase{R, L, 180, B}, AngleCase{R, R, 0, F}, AngleCase{R, B, 90, R},
                                           AngleCase{B, F, 180, B}, AngleCase{B, L, 90, R}, AngleCase{B, R, -90, L},
                                           AngleCase{B, B, 0, F}));

TEST(CarControllerDirections, AnglesOfVectorsOffTheGridAreRefusedWithBothVectors) {
  try {
    // FAIL returns from the test function, so a missing throw can't slip through to the later
    // checks.
    CarController::GetDirectionAngle(F, Vec3(0.5f, 0, 0.5f));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid direction :(0.0, 0.0, 1.0) ::: (0.5, 0.0, 0.5)");
  }
  float angle;
  Vec3 sense;
  try {
    CarController::GetTurnDirectionAngle(Vec3(0, 0, 0.5f), L, angle, sense);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "invalid direction :(0.0000000000, 0.0000000000, 0.5000000000) ::: (-1.0000000000, 0.0000000000, "
                 "0.0000000000)");
  }
}

TEST(CarControllerDirections, TurnDirectionsAreExactGridVectors) {
  EXPECT_EQ(CarController::GetTurnDirection(F, L), L);
  EXPECT_EQ(CarController::GetTurnDirection(F, R), R);
  EXPECT_EQ(CarController::GetTurnDirection(L, L), B);
  // Left of a car heading Back is map Right. There is no tolerance here, because a rotation by
  // sine and cosine could leave a tiny z where the grid vector has 0.
  Vec3 right = CarController::GetTurnDirection(B, L);
  EXPECT_EQ(right.x, 1.0f);
  EXPECT_EQ(right.z, 0.0f);
  try {
    CarController::GetTurnDirection(F, B);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "only left or right.");
  }
  EXPECT_EQ(CarController::GetClampedDirAfterTurn(F, -90), L);
  // Turning (0.3, 0, 0.95) by 90 gives about (0.95, 0, -0.3), which is then snapped to the grid
  // vector Right.
  EXPECT_EQ(CarController::GetClampedDirAfterTurn(Vec3(0.3f, 0, 0.95f), 90), R);
}

// The third argument is a width counted upwards from the second, so the window here is 0.5 to 1.5.
// That is why 0.49 is refused although it is only 0.01 away.
TEST(CarControllerDirections, ApproximatelyIncludesBothBounds) {
  EXPECT_TRUE(CarController::Approximately(1.5f, 0.5f, 1.0f));
  EXPECT_TRUE(CarController::Approximately(0.5f, 0.5f, 1.0f));
  EXPECT_FALSE(CarController::Approximately(1.75f, 0.5f, 1.0f));
  EXPECT_FALSE(CarController::Approximately(0.49f, 0.5f, 1.0f));
}

class CarControllerTest : public CarWorld {
 protected:
  ProbeCar* probe = nullptr;

  void SetUp() override {
    CarWorld::SetUp();
    LoadMap("grid_loop.csv");
    probe = test::MakeProbeCar();
    // Cell (4, 6) lies on a straight road two cells short of the crossing at (4, 4), which the
    // distance test relies on.
    probe->SetStartValues(scene, F, {4, 6});
  }
};

// The components are limited, not the length: (0.7, 0, 0.7) is accepted. The flag decides whether
// movingDirection follows carDirection: false leaves it at Forward, true sets both. A refused
// vector changes nothing.
TEST_F(CarControllerTest, SetCarDirectionRefusesComponentsOutsideTheUnitRange) {
  try {
    probe->SetCarDirection({0, 0, 1.5f}, true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid direction vector :(0.00000000, 0.00000000, 1.50000000)");
  }
  EXPECT_EQ(probe->carDirection, F);
  probe->SetCarDirection({0.7f, 0, 0.7f}, false);
  ExpectNear(probe->carDirection, {0.7f, 0, 0.7f}, 1e-6f);
  EXPECT_EQ(probe->movingDirection, F);
  probe->SetCarDirection(L, true);
  EXPECT_EQ(probe->movingDirection, L);
}

TEST_F(CarControllerTest, StartValuesPlaceTheCarOnTheCellCentreFacingItsHeading) {
  ExpectNear(probe->GetTransform().Position(), CellCentre({4, 6}), 1e-5f);
  ExpectNear(probe->GetTransform().Forward(), F, 1e-5f);
  EXPECT_EQ(probe->location(), Vec2i(4, 6));
  EXPECT_FALSE(probe->IsLevelStarted());
  scene->LevelStarted.Invoke();
  EXPECT_TRUE(probe->IsLevelStarted());
  EXPECT_TRUE(probe->IsTurnAllowed());
  probe->ClearActionEvent();
  EXPECT_FALSE(scene->LevelStarted.HasListeners());
  EXPECT_FALSE(scene->PlayerGotCaught.HasListeners());
}

struct StepCase {
  Vec3 heading;
  Vec2i from, to;
  Vec3 expected;
  bool changed;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from CarControllerTest.
class DirectionChanges : public CarControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DirectionChanges, FollowTheStepBetweenTheBlocks) {
  const StepCase& c = GetParam();
  probe->SetCarDirection(c.heading, true);
  probe->SetBlocks(Block(c.from), Block(c.to));
  EXPECT_EQ(probe->ConsiderCarDirectionChange(), c.changed);
  EXPECT_EQ(probe->carDirection, c.expected) << Format::Vector(probe->carDirection);
  EXPECT_EQ(probe->movingDirection, c.heading);
}

// Columns grow towards Right and rows towards Back. From (4, 4) to (5, 4) is therefore Right, and
// (4, 5) to (4, 4) is a step Forward, which changes nothing for a car already heading that way.
INSTANTIATE_TEST_SUITE_P(Steps, DirectionChanges,
                         ::testing::Values(StepCase{F, {4, 4}, {5, 4}, R, true}, StepCase{F, {4, 4}, {3, 4}, L, true},
                                           StepCase{F, {4, 5}, {4, 4}, F, false}, StepCase{B, {4, 4}, {5, 4}, R, true},
                                           StepCase{B, {4, 4}, {3, 4}, L, true}, StepCase{L, {4, 4}, {4, 5}, B, true},
                                           StepCase{L, {4, 4}, {4, 3}, F, true}, StepCase{R, {4, 4}, {4, 5}, B, true},
                                           StepCase{R, {4, 4}, {4, 3}, F, true},
                                           StepCase{R, {3, 4}, {4, 4}, R, false}));

// With no previous block there is no step to judge, so the answer is false rather than an error. A
// heading between two grid directions throws once both blocks are set.
TEST_F(CarControllerTest, DirectionChangeNeedsAPreviousBlockAndAGridHeading) {
  probe->SetBlocks(nullptr, Block({5, 4}));
  EXPECT_FALSE(probe->ConsiderCarDirectionChange());
  probe->SetCarDirection({0.7f, 0, 0.7f}, false);
  probe->SetBlocks(Block({4, 4}), Block({5, 4}));
  try {
    probe->ConsiderCarDirectionChange();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid car direction...");
  }
}

TEST_F(CarControllerTest, DistanceToTheNextTurningPointIsMeasuredFromTheFrontEnd) {
  MapBlock* tp = nullptr;
  // On a straight road: the crossing two cells ahead, less the front end's lead of 0.7.
  EXPECT_NEAR(probe->GetDistanceToTurningPointBlock(F, tp), 4 - 0.7f, 1e-4f);
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(tp->GetMapCoords(), Vec2i(4, 4));

  // On the crossing itself: signed along the asked direction.
  probe->ResetStartPosition(F, {4, 4});
  // The front end stands 0.7 past the centre, so the distance is -0.7 looking Forward, 0.7 looking
  // Back and 0 across.
  EXPECT_NEAR(probe->GetDistanceToTurningPointBlock(F, tp), -0.7f, 1e-4f);
  EXPECT_EQ(tp->GetMapCoords(), Vec2i(4, 4));
  EXPECT_NEAR(probe->GetDistanceToTurningPointBlock(B, tp), 0.7f, 1e-4f);
  EXPECT_NEAR(probe->GetDistanceToTurningPointBlock(R, tp), 0, 1e-4f);
  try {
    probe->GetDistanceToTurningPointBlock(Vec3(0.5f, 0, 0.5f), tp);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "INVALID DIRECTION");
  }

  // Nothing ahead: the walk along the heading runs into a building's cell.
  probe->ResetStartPosition(F, {2, 4});
  // Negative distances also occur on a crossing, so the null block, not the sign, tells that
  // nothing was found.
  EXPECT_EQ(probe->GetDistanceToTurningPointBlock(F, tp), -1);
  EXPECT_EQ(tp, nullptr);
  EXPECT_EQ(probe->GetTurningPointBlockAhead(F), nullptr);
  probe->ResetStartPosition(L, {6, 4});
  ASSERT_NE(probe->GetTurningPointBlockAhead(L), nullptr);
  EXPECT_EQ(probe->GetTurningPointBlockAhead(L)->GetMapCoords(), Vec2i(4, 4));
}

TEST_F(CarControllerTest, RandomTurnsFallBackToTheOpenSide) {
  std::set<std::string> bothOpen;
  // Reseeding in each round makes the draws repeatable. The one-sided blocks must give the same
  // answer for each seed, while the open crossing has to yield both sides somewhere among the 24.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Random::Seed(seed);
    // (1, 4) opens only to the right of a car heading Forward, (7, 4) only to its left.
    EXPECT_EQ(CarController::GetRandomTurnDirection(F, *Block({1, 4})), R);
    EXPECT_EQ(CarController::GetRandomTurnDirection(F, *Block({7, 4})), L);
    bothOpen.insert(GridDirection::Word(CarController::GetRandomTurnDirection(F, *Block({4, 4}))));
  }
  EXPECT_EQ(bothOpen, (std::set<std::string>{"Left", "Right"}));
}

TEST_F(CarControllerTest, ResetStartPositionStandsTheCarLevelAndNotStarted) {
  scene->LevelStarted.Invoke();
  probe->throttle = 1;
  probe->steer = 12;
  probe->GetTransform().SetRotation(Quat::Euler(0, 33, 0));
  probe->ResetStartPosition(L, {6, 4});
  ExpectNear(probe->GetTransform().Position(), CellCentre({6, 4}), 1e-5f);
  ExpectNear(probe->GetTransform().Forward(), L, 1e-5f);
  EXPECT_EQ(probe->carDirection, L);
  EXPECT_EQ(probe->movingDirection, L);
  EXPECT_EQ(probe->location(), Vec2i(6, 4));
  EXPECT_EQ(probe->throttle, 0);
  EXPECT_EQ(probe->steer, 0);
  EXPECT_FALSE(probe->IsLevelStarted());
}

TEST_F(CarControllerTest, PauseAndResumeGiveTheBodyBackItsVelocities) {
  auto* body = probe->GetGameObject()->AddComponent<PhysicsBody>();
  body->SetVelocity({1, 0, 2});
  body->SetAngularVelocity({0, 30, 0});
  probe->PausePhysicsBody();
  EXPECT_TRUE(body->IsKinematic());
  // Zeroing the velocities while paused proves that resuming restores the values stored at the
  // pause, not whatever the body holds.
  body->SetVelocity({});
  body->SetAngularVelocity({});
  probe->ResumePhysicsBody();
  EXPECT_FALSE(body->IsKinematic());
  ExpectNear(body->Velocity(), {1, 0, 2}, 1e-6f);
  ExpectNear(body->AngularVelocity(), {0, 30, 0}, 1e-6f);
  probe->ResetPhysicsBody();
  ExpectNear(body->Velocity(), {}, 0);
  ExpectNear(body->AngularVelocity(), {}, 0);
}

// Half throttle spins a wheel at 135 degrees per second, so half a second gives 67.5, well under
// the 180 that is the most Quat::Angle can report.
TEST_F(CarWorld, WheelsSpinAt270DegreesPerSecondOfThrottleAndTheFrontOnesSteer) {
  GameObject* object = Instantiate(TurnTestCarTemplate());
  auto* car = object->GetComponent<TurnTestController>();
  Frame();
  ASSERT_EQ(car->wheels.size(), 4u);
  car->throttle = 0.5f;
  car->steer = -12;
  Quat before = car->wheels[2]->wheelObject->transform.LocalRotation();
  RunSeconds(0.5f);
  float spun = Quat::Angle(before, car->wheels[2]->wheelObject->transform.LocalRotation());
  EXPECT_NEAR(spun, 135 * 0.5f, 0.5f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), car->wheels[0]->GetTransform().LocalRotation()), 12, 1e-3f);
  // Quat::Angle has no sign; the Euler angle shows the side, with -12 read back as 348.
  EXPECT_NEAR(car->wheels[0]->GetTransform().LocalEulerAngles().y, 360 - 12, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), car->wheels[3]->GetTransform().LocalRotation()), 0, 1e-3f);
}

}  // namespace
}  // namespace mr
