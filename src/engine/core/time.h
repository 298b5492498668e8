// The clock of the running engine, reached from anywhere in game code.
#pragma once

namespace mr {

class Time {
 public:
  /// Game seconds since start-up (scaled); inside a physics step, the time of that step.
  static float GameTime();
  /// Duration of this frame in game seconds; inside a physics step, the step length.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  /// Real seconds since start-up; follows the fixed frame time in headless runs.
  static float RealTimeSinceStartup();
  static long FrameCount();
};

/// Measures elapsed real time within a frame (for time-sliced work). With the fixed clock of
/// headless runs it always reads 0, so sliced work is reproducible.
class Stopwatch {
 public:
  Stopwatch() { Restart(); }
  void Restart();
  double ElapsedSeconds() const;

 private:
  double start = 0;
  bool fixed = false;
};

/// Monotonic wall-clock seconds.
double WallSeconds();

}  // namespace mr
