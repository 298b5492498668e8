/*
 * Forwards clock queries to the current engine and measures short spans with the steady clock. A
 * Stopwatch picks its mode in Restart and keeps it until the next Restart.
 */
#include "engine/core/time.h"

#include <chrono>

#include "engine/core/engine.h"

namespace mr {

float Time::GameTime() { return Engine::Current().GameTime(); }
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::RealTimeSinceStartup() { return Engine::Current().RealTimeSinceStartup(); }
long Time::FrameCount() { return Engine::Current().FrameCount(); }

double WallSeconds() {
  using namespace std::chrono;
  // The steady clock's starting point is arbitrary, so only differences between readings mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Stopwatch::Restart() {
  // Without an engine the wall clock is used.
  Engine* e = Engine::CurrentOrNull();
  fixed = e && e->UsesFixedClock();
  start = fixed ? 0 : WallSeconds();
}

double Stopwatch::ElapsedSeconds() const { return fixed ? 0.0 : WallSeconds() - start; }

}  // namespace mr
