// Loading and generating the largest shipped map (40 x 40 cells) with the game's templates.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_folder.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"

namespace {

// Measures reading the map file, building the map's objects from a config already read, and the
// two together. The benchmarks that build objects keep one generator for all rounds and empty the
// scene between rounds with the timer paused, so that maps do not pile up.
const char* const LARGEST_MAP = "DesertMap_04.csv";

void BM_LoadLargestMap(benchmark::State& state) {
  mr::LevelMapLoader loader;
  for (auto _ : state) {
    mr::LevelMapConfig config = loader.LoadLevelMap(LARGEST_MAP);
    benchmark::DoNotOptimize(config.mapRawData.data());
  }
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

void BM_GenerateLargestMap(benchmark::State& state) {
  mr::Engine engine;
  auto* generator = mr::CreateMapGenerator()->GetComponent<mr::LevelMapGenerator>();
  // Loaded once before the loop, which keeps file reading out of the generation time.
  mr::LevelMapConfig config = mr::LevelMapLoader().LoadLevelMap(LARGEST_MAP);
  size_t objects = 0;
  for (auto _ : state) {
    mr::LevelMap* map = generator->GenerateLevelMap(config);
    benchmark::DoNotOptimize(map);
    state.PauseTiming();
    // Counted before the clean-up, while the new map still stands; the generator's own object is
    // included.
    objects = engine.ActiveScene().ObjectCount();
    // Clear the scene for the next round: everything but the generator goes.
    for (mr::GameObject* root : engine.ActiveScene().RootObjects()) {
      // The generator must survive because the next round calls it again.
      if (root != generator->GetGameObject()) mr::Destroy(root);
    }
    // This frame follows the Destroy calls with the timer still paused, so its cost stays out of
    // the result.
    engine.RunFrame(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_GenerateLargestMap)->Unit(benchmark::kMillisecond);

void BM_LoadAndGenerateLargestMap(benchmark::State& state) {
  mr::Engine engine;
  auto* generator = mr::CreateMapGenerator()->GetComponent<mr::LevelMapGenerator>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(generator->GenerateLevelMap(LARGEST_MAP));
    state.PauseTiming();
    for (mr::GameObject* root : engine.ActiveScene().RootObjects()) {
      if (root != generator->GetGameObject()) mr::Destroy(root);
    }
    engine.RunFrame(1.0f / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndGenerateLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
