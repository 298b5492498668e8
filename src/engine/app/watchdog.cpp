/*
 * Times each frame of the main thread from a second thread. FrameStarted() and FrameEnded() mark
 * the frame, while Watch() wakes at short intervals, notes what was running once the limit has
 * passed, and hands a frame that outstays the stuck threshold to the handler. One mutex guards the
 * frame state that both threads touch.
 */
#include "engine/app/watchdog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/callback_watch.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace mr {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void ReportAndExit(const std::string& report) {
  std::fprintf(stderr, "[error] %s\n", report.c_str());
  std::printf("summary: errors=%d watchdog=stuck\n", Log::ErrorCount() + 1);
  // _Exit runs no destructors or atexit handlers and need not flush stdio, so both streams are
  // flushed by hand first.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

// With stuckSeconds left at 0, a limit of 1 s gives a threshold of max(2, 5) = 5 s, and a limit of
// 4 s gives 8 s.
Watchdog::Watchdog(double limitSeconds, StuckHandler handler, double stuckSeconds)
    : limit(limitSeconds),
      stuckAfter(stuckSeconds > 0 ? stuckSeconds : std::max(2 * limitSeconds, STUCK_MIN_SECONDS)),
      onStuck(handler ? std::move(handler) : StuckHandler(ReportAndExit)) {
  CallbackWatch::SetEnabled(true);
  thread = std::thread([this] { Watch(); });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    quit = true;
  }
  wake.notify_all();
  // Joining keeps the mutex and the strings alive until Watch() has returned.
  thread.join();
  CallbackWatch::SetEnabled(false);
}

double Watchdog::StuckSeconds() const { return stuckAfter; }

void Watchdog::FrameStarted(long number, const std::string& sceneName) {
  std::lock_guard<std::mutex> lock(mutex);
  inFrame = true;
  frame = number;
  if (scene != sceneName) scene = sceneName;
  started = Clock::now();
  // Empty also means that the limit has not been seen to pass in this frame.
  runningAtLimit.clear();
  reportedStuck = false;
}

void Watchdog::FrameEnded() {
  std::string report;
  {
    std::lock_guard<std::mutex> lock(mutex);
    inFrame = false;
    double seconds = SecondsSince(started);
    if (seconds > limit) {
      // A frame can end between two of the watchdog's looks.
      if (runningAtLimit.empty()) runningAtLimit = "a callback the watchdog did not see";
      report = Describe(seconds, "took");
    }
  }
  // Logged after the lock is released, so slow output does not hold up Watch().
  if (!report.empty()) Log::Error(report);
}

// Takes no lock itself: callers must hold the mutex, since it reads the frame, the scene and
// runningAtLimit.
std::string Watchdog::Describe(double seconds, const char* verb) const {
  std::string what =
      frame == 0 ? "loading the scene " + scene : "frame " + std::to_string(frame) + " of scene " + scene;
  return "watchdog: " + what + " " + verb + " " + Format::F(seconds, 2) + " s, over the limit of " +
         Format::Short(limit, 4) + " s; " + runningAtLimit + " was running when the limit passed";
}

void Watchdog::Watch() {
  std::unique_lock<std::mutex> lock(mutex);
  while (!quit) {
    // Checks often enough to see the limit pass within a tenth of it.
    wake.wait_for(lock, std::chrono::duration<double>(std::clamp(limit / 10, 0.001, 0.1)));
    if (quit || !inFrame) continue;
    double seconds = SecondsSince(started);
    if (seconds > limit && runningAtLimit.empty()) {
      runningAtLimit = CallbackWatch::Describe();
      if (runningAtLimit.empty()) runningAtLimit = "the engine itself (no callback)";
    }
    if (seconds > StuckSeconds() && !reportedStuck) {
      reportedStuck = true;
      std::string report = Describe(seconds, "has run for") + "; it does not end, and the run is stopped";
      // The handler runs unlocked, so one that returns or takes long does not block the main
      // thread at a frame mark. reportedStuck, set before, keeps it to one call a frame.
      lock.unlock();
      onStuck(report);
      lock.lock();
    }
  }
}

}  // namespace mr
