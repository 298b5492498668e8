// Start-up cost of the level data: reading the bonus rates and the three level tables, and
// building the configuration of a level (done at every level start). Reads the data folder the
// engine finds by default (the source tree's data/).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_config_manager.h"
#include "game/level_data/level_design_loader.h"

namespace {

void LoadAllTables(benchmark::State& state) {
  for (auto _ : state) {
    mr::BonusRate rates = mr::BonusRateReader::ReadBonusRate();
    auto easy = mr::LevelDesignLoader::LoadLevelDesigns("LevelEasy.csv");
    auto normal = mr::LevelDesignLoader::LoadLevelDesigns("LevelNormal.csv");
    auto hard = mr::LevelDesignLoader::LoadLevelDesigns("LevelHard.csv");
    benchmark::DoNotOptimize(rates.Count() + easy.size() + normal.size() + hard.size());
  }
}
BENCHMARK(LoadAllTables)->Unit(benchmark::kMicrosecond);

void BuildLevelConfig(benchmark::State& state) {
  mr::Engine engine;
  auto* manager = mr::GameObject::Create("LevelConfigManager")->AddComponent<mr::LevelConfigManager>();
  auto run = std::make_shared<mr::LevelPerformance>();
  int levelNo = 0;
  for (auto _ : state) {
    levelNo = levelNo % 100 + 1;
    auto config = manager->GetLevelConfig(mr::LevelDifficulty::Hard(), levelNo, run, 1000, false);
    benchmark::DoNotOptimize(config->minPoliceCarSpeed());
  }
}
BENCHMARK(BuildLevelConfig);

}  // namespace
