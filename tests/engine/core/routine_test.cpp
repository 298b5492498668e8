/*
 * Checks how coroutines started on a behaviour wait, resume and end. StartRoutine runs a routine
 * up to its first wait, and from then on Frames advances the engine, which resumes the routines
 * whose wait is over. A routine lasts until it finishes, throws, is stopped, or its owner is
 * deactivated or destroyed; the tests follow this through captured counters and the engine's count
 * of running routines.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Host : Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(FRAME);
  }
  Engine engine;
  // Members are initialised in order of declaration, so the engine above exists before this object
  // is created in it.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<long> marks;  // frame numbers at which routines got past their waits
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
  // must outlive every resume.
  auto routine = [&]() -> Routine {
    marks.push_back(Time::FrameCount());
    co_await NextFrame{};
    marks.push_back(Time::FrameCount());
    co_await NextFrame{};
    marks.push_back(Time::FrameCount());
  };
  Frames(1);
  host->StartRoutine(routine());
  EXPECT_EQ(marks, std::vector<long>{1});
  Frames(2);
  EXPECT_EQ(marks, (std::vector<long>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitSecondsResumesAtTheFirstFrameWhoseGameTimeHasReachedIt) {
  float resumedAt = -1;
  auto routine = [&]() -> Routine {
    co_await WaitSeconds{0.5f};
    resumedAt = Time::GameTime();
  };
  host->StartRoutine(routine());
  Frames(29);
  EXPECT_LT(resumedAt, 0);
  // 0.5 s is 30 frames. One spare frame is run, but the tolerance is far below a frame, so
  // resuming at the 31st would still fail.
  Frames(2);
  EXPECT_NEAR(resumedAt, 30 * FRAME, 1e-4f);
}

TEST_F(RoutineTest, ZeroTimeScaleHoldsGameTimeButNotRealTime) {
  bool game = false, real = false;
  auto gameWait = [&]() -> Routine {
    co_await WaitSeconds{0.1f};
    game = true;
  };
  auto realWait = [&]() -> Routine {
    co_await WaitRealSeconds{0.1f};
    real = true;
  };
  engine.SetTimeScale(0);
  host->StartRoutine(gameWait());
  host->StartRoutine(realWait());
  // Ten frames are about 0.167 s of unscaled time, past the 0.1 s wait, while game time stays put.
  Frames(10);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
}

TEST_F(RoutineTest, WaitUntilAndChildRoutines) {
  bool flag = false;
  std::vector<int> order;
  auto child = [&]() -> Routine {
    order.push_back(1);
    co_await WaitUntil{[&] { return flag; }};
    order.push_back(2);
  };
  auto parent = [&]() -> Routine {
    order.push_back(0);
    co_await child();
    order.push_back(3);
  };
  host->StartRoutine(parent());
  Frames(3);
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  flag = true;
  Frames(1);
  // One frame both ends the child and carries the waiting parent on to its end.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingEndsTheRoutineAndDestroysItsLocals) {
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  bool finished = false;
  auto routine = [&](std::shared_ptr<int> held) -> Routine {
    co_await WaitSeconds{10};
    finished = held != nullptr;
  };
  // Moving the pointer in leaves the routine as its only holder, so watch expires exactly when the
  // routine's state is destroyed.
  RoutineHandle h = host->StartRoutine(routine(std::move(alive)));
  EXPECT_TRUE(engine.Routines().IsRunning(h));
  EXPECT_FALSE(watch.expired());
  host->StopRoutine(h);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(engine.Routines().IsRunning(h));
  Frames(5);
  EXPECT_FALSE(finished);
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerEndsItsRoutines) {
  int ticks = 0;
  auto ticker = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  host->StartRoutine(ticker());
  other->StartRoutine(ticker());
  Frames(2);
  // Each ticker counts once at its start and once in each of two frames: 2 * 3 = 6. The count then
  // stays there, so neither routine gets another turn after its owner is deactivated or marked for
  // destruction.
  EXPECT_EQ(ticks, 6);
  other->GetGameObject()->SetActive(false);
  Destroy(host->GetGameObject());
  Frames(3);
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  int survivor = 0;
  auto failing = [&]() -> Routine {
    co_await NextFrame{};
    throw Error("boom");
  };
  auto steady = [&]() -> Routine {
    for (;;) {
      ++survivor;
      co_await NextFrame{};
    }
  };
  host->StartRoutine(failing());
  host->StartRoutine(steady());
  Frames(3);
  EXPECT_EQ(engine.CallbackErrors(), 1);
  // One tick at the start and one per frame make 4: the error did not cost the other routine a
  // turn.
  EXPECT_EQ(survivor, 4);
}

}  // namespace
}  // namespace mr
