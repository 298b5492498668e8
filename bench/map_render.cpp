// One frame of the largest shipped map (40 x 40 cells) as the MapPreview scene shows it, through
// the null renderer: gathering, culling, sorting and batching every road, building, wall,
// decoration and spinning item for the world camera, the mini-map camera and the label. Seen
// from above (the whole town in view) and from the chase camera's height.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/render/render_system.h"
#include "game/content/scenes/map_preview_scene.h"

namespace mr {
namespace {

struct Preview {
  Engine engine;
  RenderSystem* render = nullptr;
  MapPreviewScene* scene = nullptr;

  explicit Preview(bool chase) {
    Device::SetScreenSize(1280, 720);
    render = engine.AddSystem(std::make_unique<RenderSystem>());
    RegisterMapPreviewScene(engine);
    LaunchOptions::Set("map", "DesertMap_04.csv");
    engine.LoadScene("MapPreview");
    for (int i = 0; i < 3; ++i) {
      engine.RunFrame(1.0f / 60);
    }
    scene = FindObjectOfType<MapPreviewScene>();
    scene->holdTime = 1e9f;  // stay on the view being measured
    if (chase) {
      scene->glideTime = 1e-3f;
      scene->NextView();
      engine.RunFrame(1.0f / 60);
    }
  }

  void Report(benchmark::State& state) const {
    const RenderFrame& frame = render->LastFrame();
    const RenderStats& stats = render->LastFrameStats();
    auto commandsOf = [&](const Camera* camera) {
      for (const CameraView& v : frame.cameras) {
        if (v.camera == camera) return static_cast<double>(v.commands.size());
      }
      return 0.0;
    };
    state.counters["world_draws"] = commandsOf(scene->WorldCamera());
    state.counters["minimap_draws"] = commandsOf(scene->MiniMapCamera());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["culled"] = stats.culled;
  }
};

// Gathering and batching alone, with the items spun between frames as they spin in play.
void GatherAndBatch(benchmark::State& state, bool chase) {
  Preview preview(chase);
  for (auto _ : state) {
    state.PauseTiming();
    preview.engine.RunFrame(1.0f / 60);
    state.ResumeTiming();
    preview.render->Render();
  }
  preview.Report(state);
}

void BM_MapFrameFromAbove(benchmark::State& state) { GatherAndBatch(state, false); }
void BM_MapFrameAtChaseHeight(benchmark::State& state) { GatherAndBatch(state, true); }
BENCHMARK(BM_MapFrameFromAbove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapFrameAtChaseHeight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole frame of the scene: behaviours (spinning items), then the render system.
void BM_WholePreviewFrame(benchmark::State& state) {
  Preview preview(false);
  for (auto _ : state) {
    preview.engine.RunFrame(1.0f / 60);
  }
  preview.Report(state);
}
BENCHMARK(BM_WholePreviewFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mr
