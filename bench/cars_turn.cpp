// Cost of the player car in the middle of a turn, on the DriveTest scene (a shipped map of a few
// thousand colliders, the easy-handling car turning by itself in every turn zone, the runtime's
// systems with the null render and audio backends). Each sample is taken with the car on its
// curve; the frames in between are not timed.
//   - one physics step while the car is on its Bezier curve (the car's placement, the sweep, the
//     contacts with road triggers and turn zones, their delivery);
//   - one frame of the car mid-turn (its turn with the heading swing, steering and roll, wheels,
//     steering wheel and dust);
//   - one whole engine frame of the scene while the car turns, for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/launch_options.h"
#include "engine/render/render_system.h"
#include "game/cars/car_animation_bezier_turn.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/content/scenes/drive_test_scene.h"
#include "game/level_play/drive_test_scene_manager.h"

namespace mr {
namespace {

using Clock = std::chrono::steady_clock;

/// Reads the clock around the physics world's step: one of these goes in before it, one after.
class StepClock : public EngineSystem {
 public:
  explicit StepClock(bool start, Clock::time_point* mark, double* seconds)
      : start(start), mark(mark), seconds(seconds) {}
  void FixedStep(float) override {
    if (start) {
      *mark = Clock::now();
    } else {
      *seconds = std::chrono::duration<double>(Clock::now() - *mark).count();
    }
  }

 private:
  bool start;
  Clock::time_point* mark;
  double* seconds;
};

struct DriveTest {
  Engine engine;
  Clock::time_point mark;
  double stepSeconds = 0;
  PlayerCarController_Easy* car = nullptr;

  DriveTest() {
    Log::SetConsoleLevel(LogLevel::Warning);
    Random::Seed(1);
    DataFolder::Locate("/proc/self/exe");
    LaunchOptions::Set("map", "DesertMap_04.csv");
    LaunchOptions::Set("autoturn", "on");
    engine.AddSystem(std::make_unique<StepClock>(true, &mark, &stepSeconds));
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<StepClock>(false, &mark, &stepSeconds));
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>());
    engine.AddSystem(std::make_unique<RenderSystem>());
    RegisterDriveTestScene(engine);
    engine.LoadScene("DriveTest");
    engine.RunFrame(1 / 60.f);
    car = dynamic_cast<PlayerCarController_Easy*>(FindObjectOfType<DriveTestSceneManager>()->playerCar.Get());
  }
  bool OnCurve() const { return car->IsInAnimation() && car->BezierTurn()->phase == 1; }
  /// Runs frames until the car is on the curve of a turn.
  void UntilOnCurve(float frame) {
    for (int i = 0; i < 100000 && !OnCurve(); ++i)
      engine.RunFrame(frame);
  }
};

void BM_PhysicsStepOfACarMidTurn(benchmark::State& state) {
  DriveTest scene;
  for (auto _ : state) {
    scene.UntilOnCurve(0.02f);
    scene.engine.RunFrame(0.02f);  // one physics step per frame
    state.SetIterationTime(scene.stepSeconds);
  }
}
BENCHMARK(BM_PhysicsStepOfACarMidTurn)->UseManualTime()->Iterations(4000)->Unit(benchmark::kMicrosecond);

void BM_PlayerCarFrameMidTurn(benchmark::State& state) {
  DriveTest scene;
  PlayerCarController_Easy& car = *scene.car;
  std::vector<Behaviour*> behaviours = car.GetGameObject()->GetComponents<Behaviour>();
  for (auto _ : state) {
    state.PauseTiming();
    scene.UntilOnCurve(1 / 60.f);
    scene.engine.RunFrame(1 / 60.f);
    state.ResumeTiming();
    // What the car does in a frame: its own Update and LateUpdate and those of its parts.
    for (Behaviour* b : behaviours)
      b->Update();
    for (Behaviour* b : behaviours)
      b->LateUpdate();
  }
}
BENCHMARK(BM_PlayerCarFrameMidTurn)->Iterations(4000)->Unit(benchmark::kMicrosecond);

void BM_DriveTestFrameMidTurn(benchmark::State& state) {
  DriveTest scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.UntilOnCurve(1 / 60.f);
    state.ResumeTiming();
    scene.engine.RunFrame(1 / 60.f);
  }
}
BENCHMARK(BM_DriveTestFrameMidTurn)->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mr
