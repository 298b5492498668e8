// The watchdog of --watchdog: a frame over its limit is an error naming the scene and the callback
// that was running; a frame that does not end is reported as stuck.
#include "engine/app/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace mr {

// Outside the unnamed namespace, so that the messages name them plainly.
/// Sleeps through one chosen frame's Update, or waits there until released.
class SlowUpdateForWatchdog : public Behaviour {
 public:
  long slowFrame = -1;
  double sleepSeconds = 0;
  std::atomic<bool>* release = nullptr;
  void Update() override {
    if (Engine::Current().FrameCount() != slowFrame) return;
    if (release) {
      while (!release->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double>(sleepSeconds));
    }
  }
};

/// A routine that spends one frame in a long computation.
class SlowRoutineForWatchdog : public Behaviour {
 public:
  void Start() override { StartRoutine(Work()); }
  Routine Work() {
    co_await NextFrame{};
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
};

namespace {

void RunFrames(Engine& engine, Watchdog& watchdog, int count) {
  for (int i = 0; i < count; ++i) {
    watchdog.FrameStarted(engine.FrameCount() + 1, engine.ActiveScene().Name());
    engine.RunFrame(1.0f / 60);
    watchdog.FrameEnded();
  }
}

TEST(WatchdogTest, AFrameOverItsLimitIsAnErrorNamingTheSceneAndTheCallback) {
  Engine engine;
  engine.RegisterScene("Slow", [](Scene&) {
    auto* slow = GameObject::Create("Sloth")->AddComponent<SlowUpdateForWatchdog>();
    slow->slowFrame = 3;
    slow->sleepSeconds = 0.15;
  });
  engine.LoadScene("Slow");
  LogCapture log(LogLevel::Error);
  Watchdog watchdog(0.05, [](const std::string&) { ADD_FAILURE() << "a frame that ends is not stuck"; });
  RunFrames(engine, watchdog, 5);
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0].text;
  EXPECT_EQ(line.rfind("watchdog: frame 3 of scene Slow took 0.1", 0), 0u) << line;
  EXPECT_NE(line.find("over the limit of 0.05 s; Update of SlowUpdateForWatchdog was running when the limit passed"),
            std::string::npos)
      << line;
}

TEST(WatchdogTest, NamesARoutineThatHoldsTheFrame) {
  Engine engine;
  engine.RegisterScene("Busy", [](Scene&) { GameObject::Create("Worker")->AddComponent<SlowRoutineForWatchdog>(); });
  engine.LoadScene("Busy");
  LogCapture log(LogLevel::Error);
  Watchdog watchdog(0.05);
  RunFrames(engine, watchdog, 4);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("routine of SlowRoutineForWatchdog was running"), std::string::npos)
      << log.Lines()[0].text;
}

TEST(WatchdogTest, AFrameThatDoesNotEndIsReportedAsStuck) {
  Engine engine;
  std::atomic<bool> release{false};
  engine.RegisterScene("Hang", [&](Scene&) {
    auto* slow = GameObject::Create("Stuck")->AddComponent<SlowUpdateForWatchdog>();
    slow->slowFrame = 2;
    slow->release = &release;
  });
  engine.LoadScene("Hang");
  std::string stuck;
  std::atomic<bool> reported{false};
  LogCapture log(LogLevel::Error);
  {
    // The handler stands in for ending the process: it records the report and lets the frame go.
    Watchdog watchdog(
        0.01,
        [&](const std::string& report) {
          stuck = report;
          reported = true;
          release = true;
        },
        0.2);
    auto start = std::chrono::steady_clock::now();
    RunFrames(engine, watchdog, 3);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.2);
  }
  EXPECT_DOUBLE_EQ(Watchdog(1).StuckSeconds(), Watchdog::STUCK_MIN_SECONDS);
  EXPECT_DOUBLE_EQ(Watchdog(4).StuckSeconds(), 8);
  ASSERT_TRUE(reported);
  EXPECT_EQ(stuck.rfind("watchdog: frame 2 of scene Hang has run for ", 0), 0u) << stuck;
  EXPECT_NE(stuck.find("Update of SlowUpdateForWatchdog was running when the limit passed; it does not end"),
            std::string::npos)
      << stuck;
  EXPECT_EQ(log.Lines().size(), 1u) << "the frame that finally ended is an error as well";
}

}  // namespace
}  // namespace mr
