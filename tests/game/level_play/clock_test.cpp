#include "game/level_play/clock.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/level_play/elapsed_time.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60;

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* face = GameObject::Create("Clock");
    face->transform.SetRotation(Quat::Euler(0, 30, 0));
    hands = GameObject::Create("Hands", &face->transform);
    clock = face->AddComponent<Clock>();
    clock->clockHands = hands;
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.RunFrame(FRAME);
  }
  // The hand's turn about its own z axis, in whole degrees (negative: clockwise on the face).
  int HandAngle() const { return static_cast<int>(std::lround(DeltaAngle(0, hands->transform.LocalEulerAngles().z))); }
  Engine engine;
  GameObject* hands = nullptr;
  Clock* clock = nullptr;
};

TEST_F(ClockTest, TheHandStepsAtOnceThenEverySecond) {
  EXPECT_FALSE(clock->IsStarted());
  clock->StartClock();
  EXPECT_TRUE(clock->IsStarted());
  EXPECT_EQ(-6, HandAngle());
  Seconds(0.5f);
  EXPECT_EQ(-6, HandAngle());
  Seconds(0.55f);
  EXPECT_EQ(-12, HandAngle());
  Seconds(3);
  EXPECT_EQ(-30, HandAngle());
}

TEST_F(ClockTest, StartingTwiceKeepsOneTickRoutine) {
  clock->StartClock();
  Seconds(0.5f);
  clock->StartClock();
  EXPECT_EQ(-12, HandAngle());  // one step at each start
  EXPECT_EQ(1u, engine.Routines().RunningCount());
  Seconds(0.9f);
  EXPECT_EQ(-12, HandAngle());  // the first routine's tick at 1 s is gone
  Seconds(0.2f);
  EXPECT_EQ(-18, HandAngle());
}

TEST_F(ClockTest, StoppingAndResetting) {
  clock->StartClock();
  Seconds(1.1f);
  clock->StopClock();
  EXPECT_FALSE(clock->IsStarted());
  EXPECT_FALSE(clock->clockHandsRotater);
  Seconds(2);
  EXPECT_EQ(-12, HandAngle());
  clock->ResetClock();
  EXPECT_EQ(Quat::Identity(), hands->transform.Rotation());  // world rotation, whatever the face's
  clock->StopClock();                                        // a second stop is harmless
}

TEST(ElapsedTimeTest, StopMeasuresFromTheLastStartOnRealTime) {
  Engine engine;
  engine.RunFrame(0.25f);
  ElapsedTime watch;
  engine.RunFrame(0.5f);
  float first = watch.Stop();
  Time::SetTimeScale(0);  // game time stands still, real time does not
  engine.RunFrame(0.25f);
  float second = watch.Stop();
  EXPECT_FLOAT_EQ(0.5f, first);
  EXPECT_FLOAT_EQ(0.75f, second);
  watch.Start();
  engine.RunFrame(0.125f);
  EXPECT_FLOAT_EQ(0.125f, watch.Stop());
  EXPECT_FLOAT_EQ(0.875f, watch.End());
}

}  // namespace
}  // namespace mr
