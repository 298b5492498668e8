// The component animations a turn is made of: direction sweep, steering, body roll, throttle
// ramp and hold, and the two complete turns built from them for the police and the lane recovery.
#include <gtest/gtest.h>

#include <functional>

#include "car_test_support.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "game/cars/car_body_roll_animation.h"
#include "game/cars/car_direction_animation.h"
#include "game/cars/path_recover_animation.h"
#include "game/cars/policar_car_animation_turn.h"
#include "game/cars/police_car_throttle_animation.h"
#include "game/cars/steer_animation.h"
#include "game/cars/throttle_animation.h"
#include "game/level/turn_anim_info.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

using test::ProbeCar;

// Gives each test a probe car without map or scene, whose animations are stepped by hand. The
// engine is declared before the car so that it exists when MakeProbeCar creates the game objects.
class ComponentAnimationTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  Engine engine;
  ProbeCar* car = test::MakeProbeCar();

  void SetUp() override { engine.RunFrame(FRAME); }

  /// Runs frames for the given time, calling update after each (as an owner's Update would).
  void Advance(float seconds, const std::function<void()>& update) {
    // Adding 0.5 rounds to the nearest frame count: 0.5 s is 30 frames and 0.55 s is 33. Plain
    // truncation could lose a frame when the quotient lands just under a whole number.
    int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame(FRAME);
      update();
    }
  }
  float Now() const { return Time::GameTime(); }
};

TEST(TurnAnimInfo, DestinationIsOneStepAlongTheNewHeading) {
  struct Case {
    Vec3 heading;
    Vec2i dest;
  };
  // A step Forward lowers the row, so (4, 7) leads to (4, 6). Without a turn, the turn and final
  // headings both equal the given one.
  for (const Case& c : {Case{Vec3::Forward(), {4, 6}}, Case{Vec3::Back(), {4, 8}}, Case{Vec3::Left(), {3, 7}},
                        Case{Vec3::Right(), {5, 7}}}) {
    TurnAnimInfo straight(TurnType::TPDistance, {4, 7}, c.heading);
    EXPECT_EQ(straight.destCoords, c.dest);
    EXPECT_FALSE(straight.isTurning);
    EXPECT_EQ(straight.turnDirection, c.heading);
    EXPECT_EQ(straight.destDirection, c.heading);
    EXPECT_EQ(straight.turnAngle, 0);
  }
  TurnAnimInfo turn(TurnType::TPDistance, {4, 7}, Vec3::Forward(), Vec3::Left(), -90, Vec3::Left());
  EXPECT_TRUE(turn.isTurning);
  EXPECT_EQ(turn.destCoords, Vec2i(3, 7));
  EXPECT_EQ(turn.ToString(), "TPDistance (4, 7)>(3, 7):ORG:(0.0, 0.0, 1.0)TURN:(-1.0, 0.0, 0.0)FINAL:(-1.0, 0.0, 0.0)");
  try {
    TurnAnimInfo bad(TurnType::TPDistance, {4, 7}, Vec3(0.5f, 0, 0.5f));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "invalid direction : (0.50000, 0.00000, 0.50000)");
  }
}

// The one second is split into 0.3 s to bring the wheels from -20 to straight and 0.7 s for the
// arch to 30 and back. The arch peaks at its middle, 0.3 + 0.35 = 0.65 s.
TEST_F(ComponentAnimationTest, SteeringFromTurnedWheelsStraightensFirstThenArches) {
  SteerAnimation steer(*car);
  car->steer = -20;
  float start = Now();
  steer.StartAnimation(1, 30);
  EXPECT_EQ(steer.phase, 0);
  EXPECT_FLOAT_EQ(steer.phaseDurations[0], 0.3f);
  EXPECT_FLOAT_EQ(steer.phaseDurations[1], 0.7f);
  float peak = 0, peakAt = 0, atHalfOfPhase0 = 0;
  bool sawZero = false;
  while (steer.IsInAnimation() && Now() - start < 2) {
    engine.RunFrame(FRAME);
    steer.UpdateAnimation();
    float t = Now() - start;
    // Half a frame on either side picks out the frame nearest 0.15 s, where the wheels should be
    // halfway, at -10.
    if (std::fabs(t - 0.15f) < 0.5f * FRAME) atHalfOfPhase0 = car->steer;
    if (t < 0.29f) {
      EXPECT_LE(car->steer, 0) << t;
    }
    // Between the phases the steer must land on exactly 0, not jump past it from left to right.
    if (std::fabs(t - 0.3f) < 0.6f * FRAME && car->steer == 0) sawZero = true;
    if (car->steer > peak) {
      peak = car->steer;
      peakAt = t;
    }
  }
  EXPECT_NEAR(atHalfOfPhase0, -10, 0.6f);
  EXPECT_TRUE(sawZero);
  EXPECT_NEAR(peak, 30, 0.1f);
  EXPECT_NEAR(peakAt, 0.65f, 1.5f * FRAME);
  EXPECT_NEAR(Now() - start, 1.0f, 1.5f * FRAME);
  EXPECT_EQ(car->steer, 0);
  EXPECT_EQ(steer.phase, 2);
}

TEST_F(ComponentAnimationTest, SteeringFromStraightWheelsIsOneArch) {
  SteerAnimation steer(*car);
  float start = Now();
  steer.StartAnimation(1, -30);
  // With straight wheels phase 0 is skipped and the arch gets the full second, so its peak falls
  // at 0.5 s.
  EXPECT_EQ(steer.phase, 1);
  Advance(0.5f, [&] { steer.UpdateAnimation(); });
  EXPECT_NEAR(car->steer, -30, 0.05f);
  while (steer.IsInAnimation()) {
    engine.RunFrame(FRAME);
    steer.UpdateAnimation();
  }
  EXPECT_NEAR(Now() - start, 1.0f, 1.5f * FRAME);
  EXPECT_EQ(car->steer, 0);
}

TEST_F(ComponentAnimationTest, DirectionSweepGetsItsHeadStartAndItsShareOfTheTurn) {
  car->turnDirectionPreset = 0.25f;
  car->turnDirectionAnimPercent = 0.8f;
  car->movingDirection = Vec3::Forward();
  CarDirectionAnimation sweep(*car);
  float start = Now();
  sweep.StartAnimation(90, 1);
  EXPECT_FLOAT_EQ(sweep.animDuration, 0.8f);
  sweep.UpdateAnimation();
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), car->movingDirection, Vec3::Up()), 22.5f, 1e-3f);
  // A second start while sweeping keeps the first one's values.
  sweep.StartAnimation(-90, 5);
  EXPECT_FLOAT_EQ(sweep.turnAngle, 90);
  while (sweep.IsInAnimation()) {
    engine.RunFrame(FRAME);
    sweep.UpdateAnimation();
  }
  EXPECT_NEAR(Now() - start, 0.6f, 1.5f * FRAME);
  ExpectNear(car->movingDirection, Vec3::Right(), 1e-5f);
}

TEST_F(ComponentAnimationTest, BodyRollArchesOnceAndIgnoresASecondStart) {
  CarBodyRollAnimation roll(*car);
  roll.StartAnimation(1, -6);
  roll.StartAnimation(1, 15);
  EXPECT_FLOAT_EQ(roll.rollAngle, -6);
  Advance(0.5f, [&] { roll.UpdateAnimation(); });
  Quat tilt = car->carBody->transform.LocalRotation();
  // Quat::Angle gives only the size of the tilt, 6 degrees at the middle of the arch; the check of
  // x below settles the side.
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), tilt), 6, 0.05f);
  // Negative about the forward axis: the top goes towards the car's right.
  EXPECT_GT((tilt * Vec3::Up()).x, 0);
  // Together with the first 0.5 s this passes the 1 s duration, so the roll has ended and the body
  // must be exactly level.
  Advance(0.55f, [&] { roll.UpdateAnimation(); });
  EXPECT_FALSE(roll.IsInAnimation());
  EXPECT_EQ(car->carBody->transform.LocalRotation(), Quat::Identity());
}

TEST_F(ComponentAnimationTest, ThrottleRampRisesLinearly) {
  ThrottleAnimation ramp(*car);
  car->throttle = 0.2f;
  ramp.StartAnimation(1, 1);
  Advance(0.5f, [&] { ramp.UpdateAnimation(); });
  // Halfway from 0.2 to 1 is 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(car->throttle, 0.6f, 0.01f);
  Advance(0.55f, [&] { ramp.UpdateAnimation(); });
  EXPECT_EQ(car->throttle, 1);
  EXPECT_FALSE(ramp.IsInAnimation());
}

// The lower throttle applies inside StartAnimation, before an update, and stays flat until the
// time is up. The value given back is the 1 the car had before the start.
TEST_F(ComponentAnimationTest, PoliceThrottleIsHeldForTheTurnThenGivenBack) {
  PoliceCarThrottleAnimation hold(*car);
  car->throttle = 1;
  hold.StartAnimation(1, 0.6f);
  EXPECT_FLOAT_EQ(car->throttle, 0.6f);
  Advance(0.95f, [&] { hold.UpdateAnimation(); });
  EXPECT_FLOAT_EQ(car->throttle, 0.6f);
  Advance(0.1f, [&] { hold.UpdateAnimation(); });
  EXPECT_FLOAT_EQ(car->throttle, 1);
  EXPECT_FALSE(hold.IsInAnimation());
}

TEST_F(ComponentAnimationTest, PoliceTurnSwingsLinearlyAndRefusesARestart) {
  car->throttle = 1;
  PolicarCarAnimation_Turn turn(*car);
  turn.StartAnimation({4, 4}, Vec3::Forward(), Vec3::Right(), 0.6f, 90, 1);
  EXPECT_EQ(turn.turnAnimInfo.destDirection, Vec3::Right());
  EXPECT_EQ(turn.turnAnimInfo.destCoords, Vec2i(5, 4));
  try {
    // The refused restart must leave the running turn as it was: the car still reaches 45 degrees
    // at half time and ends facing Right.
    turn.StartAnimation({4, 4}, Vec3::Forward(), Vec3::Left(), 0.6f, 90, 1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "DriftTurn is not ended.");
  }
  Advance(0.5f, [&] { turn.UpdateAnimation(); });
  EXPECT_NEAR(car->GetTransform().EulerAngles().y, 45, 1.0f);
  EXPECT_FLOAT_EQ(car->throttle, 0.6f);
  Advance(0.55f, [&] {
    // The turn ends partway through this stretch, so updates stop with it, and the car is told of
    // the end once.
    if (turn.IsInAnimation()) turn.UpdateAnimation();
  });
  EXPECT_FALSE(turn.IsInAnimation());
  EXPECT_EQ(car->turnsEnded, 1);
  ExpectNear(car->movingDirection, Vec3::Right(), 1e-4f);
  EXPECT_FLOAT_EQ(car->throttle, 1);
}

// Recovery needs map blocks and the scene's turn buttons, so it runs in the full car world.
class PathRecoverTest : public test::CarWorld {};

TEST_F(PathRecoverTest, EndsOnTheBlocksCentreLineAcrossItsDestination) {
  struct Case {
    Vec3 heading;
    float dirAngle;
    Vec3 destination;
    bool keepsZ;
  };
  LoadMap("grid_loop.csv");
  for (const Case& c :
       {Case{Vec3::Forward(), -90, Vec3::Left(), true}, Case{Vec3::Right(), -90, Vec3::Forward(), false}}) {
    ProbeCar* car = test::MakeProbeCar();
    car->SetStartValues(scene, c.heading, {4, 4});
    // Off centre on both axes, so the test can tell which one is corrected. Leaving Left, the car
    // must end on the block's z and keep its x offset of 0.35; leaving Forward, it is the reverse.
    Vec3 off = CellCentre({4, 4}) + Vec3(0.35f, 0, -0.4f);
    car->GetTransform().SetPosition(off);
    // Buttons are switched on and time is slowed to half beforehand, so the states checked after
    // the start can only come from StartAnimation.
    scene->SetTurnButtonEnable(true, true);
    PathRecoverAnimation recover(*car);
    Time::SetTimeScale(0.5f);
    recover.StartAnimation(TurnType::SideCollisionRecover, Block({4, 4}), c.heading, Vec3::Left(), c.dirAngle,
                           c.dirAngle, 1);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(scene->IsLeftTurnButtonEnable());
    EXPECT_FALSE(scene->IsRightTurnButtonEnable());
    EXPECT_EQ(recover.turnAnimInfo.destDirection, c.destination);
    try {
      recover.StartAnimation(TurnType::SideCollisionRecover, Block({4, 4}), c.heading, Vec3::Left(), 10, 10, 1);
      FAIL();
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "PathRecover is not ended.");
    }
    while (recover.IsInAnimation()) {
      Frame();
      recover.UpdateAnimation();
    }
    Vec3 end = car->GetTransform().Position();
    if (c.keepsZ) {
      EXPECT_EQ(end.z, CellCentre({4, 4}).z);
      EXPECT_EQ(end.x, off.x);
    } else {
      EXPECT_EQ(end.x, CellCentre({4, 4}).x);
      EXPECT_EQ(end.z, off.z);
    }
    EXPECT_EQ(car->movingDirection, c.destination) << Format::Vector(car->movingDirection);
    ExpectNear(car->GetTransform().Forward(), c.destination, 1e-5f);
    EXPECT_EQ(car->turnsEnded, 1);
  }
}

}  // namespace
}  // namespace mr
