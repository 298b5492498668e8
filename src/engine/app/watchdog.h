// Watches the frames of a run from a thread of its own (--watchdog SECONDS): a frame that takes
// longer than its limit of wall time is an error naming the scene and the callback that was
// running when the limit passed, logged when the frame ends and counted in the run's summary. A
// frame that has not ended by twice its limit (and at least STUCK_MIN_SECONDS) never will: the
// watchdog reports it and ends the process, so that a hang fails a run instead of freezing it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace mr {

class Watchdog {
 public:
  static constexpr double STUCK_MIN_SECONDS = 5.0;
  /// Called on the watchdog's thread with the report of a frame that does not end; the default
  /// prints it with a summary line and ends the process with status 1.
  using StuckHandler = std::function<void(const std::string& report)>;

  /// stuckSeconds 0 means twice the limit, and at least STUCK_MIN_SECONDS.
  explicit Watchdog(double limitSeconds, StuckHandler onStuck = nullptr, double stuckSeconds = 0);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  /// Called by the main thread around each frame (frame 0 is the loading of the first scene).
  void FrameStarted(long frame, const std::string& scene);
  /// Logs the error of a frame that ran over its limit.
  void FrameEnded();

  /// The seconds after which a frame counts as stuck.
  double StuckSeconds() const;

 private:
  void Watch();
  std::string Describe(double seconds, const char* verb) const;

  const double limit;
  const double stuckAfter;
  StuckHandler onStuck;
  std::mutex mutex;
  std::condition_variable wake;
  bool quit = false;
  bool inFrame = false;
  long frame = 0;
  std::string scene;
  std::chrono::steady_clock::time_point started;
  std::string runningAtLimit;  // the callback when the limit passed; empty while within it
  bool reportedStuck = false;
  std::thread thread;
};

}  // namespace mr
