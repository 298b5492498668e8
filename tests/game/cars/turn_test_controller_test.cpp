/*
 * Runs the turn test car, built from its template, inside an engine with physics. The tests follow
 * it from its first activation through standing still to a drift turn and a pause. The turn is
 * started directly on the car's driftTurnAnim, after which running engine frames is enough to
 * carry it out.
 */
#include "game/cars/turn_test_controller.h"

#include <gtest/gtest.h>

#include "car_test_support.h"
#include "engine/core/error.h"
#include "engine/physics/physics_body.h"
#include "game/cars/wheel_controller.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

class TurnTestControllerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  Engine engine;
  // Declared after engine, which must exist before the world can be added to it. The engine takes
  // over ownership; this pointer only refers to the world.
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  TurnTestController* car = nullptr;

  void SetUp() override {
    // A yaw of 90 degrees turns the car's forward from +z to +x, which is why the tests expect
    // Right as its starting direction.
    GameObject* object = Instantiate(TurnTestCarTemplate(), Vec3(1, 0, 2), Quat::Euler(0, 90, 0));
    car = object->GetComponent<TurnTestController>();
    engine.RunFrame(FRAME);
  }
};

TEST_F(TurnTestControllerTest, FirstActivationHeadsAlongTheCarsForwardAndFreezesItsRotation) {
  ExpectNear(car->carDirection, Vec3::Right(), 1e-5f);
  ExpectNear(car->movingDirection, Vec3::Right(), 1e-5f);
  ASSERT_NE(car->driftTurnAnim, nullptr);
  EXPECT_TRUE(car->GetPhysicsBody()->FreezeRotation());
}

TEST_F(TurnTestControllerTest, WithoutATurnItStandsStillWithItsWheelsStraight) {
  for (int i = 0; i < 120; ++i)
    engine.RunFrame(FRAME);
  ExpectNear(car->GetTransform().Position(), {1, 0, 2}, 1e-6f);
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_EQ(car->steer, 0);
  EXPECT_EQ(car->wheels[0]->GetTransform().LocalRotation(), Quat::Identity());
  EXPECT_EQ(car->carBody->transform.LocalRotation(), Quat::Identity());
}

// The second direction is relative to the car: a right turn while heading Right goes from 90 to
// 180 degrees and ends at Back. The 60 frames cover one second, enough for the swing to finish.
TEST_F(TurnTestControllerTest, AStartedDriftTurnSwingsTheCarInPlace) {
  car->driftTurnAnim->StartAnimation(TurnType::TPDistance, {}, Vec3::Right(), Vec3::Right(), 1, 90, 1);
  float most = 0;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(FRAME);
    most = std::max(most, std::fabs(car->steer));
  }
  EXPECT_FALSE(car->IsInAnimation());
  EXPECT_NEAR(most, car->maxSteer, 0.5f);
  ExpectNear(car->GetTransform().Forward(), Vec3::Back(), 1e-4f);
  ExpectNear(car->GetTransform().Position(), {1, 0, 2}, 1e-6f);
}

// Unlike PauseAnimation of the Bezier turn, which ignores a repeated call, the controller throws.
// The refused Pause leaves the car paused, so the Resume after it still succeeds.
TEST_F(TurnTestControllerTest, PauseAndResumeMustAlternate) {
  car->Pause();
  EXPECT_TRUE(car->IsPaused());
  try {
    car->Pause();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "already paused.");
  }
  car->Resume();
  EXPECT_FALSE(car->IsPaused());
  try {
    car->Resume();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "cannot resume.");
  }
}

}  // namespace
}  // namespace mr
