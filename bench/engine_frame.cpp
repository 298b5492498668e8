// Cost of the engine's frame loop: one full frame over 1,000 objects with a behaviour each, and
// starting and resuming 10,000 routines.
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mr {
namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 90 * Time::DeltaTime(); }
  void FixedUpdate() override { angle += 1; }
};

void BM_FrameOf1000Behaviours(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  engine.RunFrame(0.02f);
  for (auto _ : state) {
    engine.RunFrame(0.02f);  // exactly one physics step per frame
  }
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

class Host : public Behaviour {};

Routine Waiter(int* counter) {
  co_await NextFrame{};
  ++*counter;
}

void BM_StartAndResume10000Routines(benchmark::State& state) {
  Engine engine;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) host->StartRoutine(Waiter(&counter));
    engine.RunFrame(1 / 60.0f);
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartAndResume10000Routines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mr
