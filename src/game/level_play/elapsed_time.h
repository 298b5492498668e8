// A stopwatch on the real-time clock, independent of the game's time scale; used to budget work
// per frame. With the fixed clock of headless runs it follows the frame times.
#pragma once

namespace mr {

class ElapsedTime {
 public:
  /// Starts at the current real time.
  ElapsedTime();

  /// Restarts the lap.
  void Start();
  /// Seconds since the last Start (or creation); resets nothing.
  float Stop() const;
  /// Seconds since creation.
  float End() const;

  float startTime = 0;
  float currStartTime = 0;
};

}  // namespace mr
