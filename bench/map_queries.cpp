// The map queries the cars and the level scenes call often, on the largest shipped map (40 x 40
// cells): world position to cell (the lookup against the plain scan it replaces), the turning
// point ahead, and the distant road cells used to place the key and the score items.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/content/templates/map_templates.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"

namespace {

// The generated maps shared by every benchmark of this program.
struct Maps {
  mr::Engine engine;
  mr::LevelMapGenerator* generator = mr::CreateMapGenerator()->GetComponent<mr::LevelMapGenerator>();
};

Maps& Shared() {
  static auto* shared = new Maps();
  return *shared;
}

struct SharedMap {
  mr::LevelMap* map = nullptr;
  std::vector<mr::Vec3> carPositions;  // points along the roads, as cars report them
  std::vector<mr::Vec2i> roadCells;

  explicit SharedMap(const char* file) {
    map = Shared().generator->GenerateLevelMap(file);
    mr::Random::Seed(11);
    for (const auto& cell : map->roadCellList)
      roadCells.push_back(cell->mapCoords);
    for (int i = 0; i < 4096; ++i) {
      mr::Vec2i c = roadCells[static_cast<size_t>(mr::Random::Range(0, static_cast<int>(roadCells.size())))];
      mr::Vec3 offset{mr::Random::Range(-1.0f, 1.0f), 0.5f, mr::Random::Range(-1.0f, 1.0f)};
      carPositions.push_back(map->GetMapCellPosition(c) + offset);
    }
    map->GetMapCoordinates(carPositions[0]);  // builds the lookup
  }
};

SharedMap& Map() {
  static auto* largest = new SharedMap("DesertMap_04.csv");
  return *largest;
}

// The smallest shipped map (20 x 24), to show that a lookup does not grow with the map.
SharedMap& SmallMap() {
  static auto* smallest = new SharedMap("DesertMap_03.csv");
  return *smallest;
}

void BM_GetMapCoordinates(benchmark::State& state) {
  SharedMap& m = Map();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.map->GetMapCoordinates(m.carPositions[i++ & 4095]));
  }
}
BENCHMARK(BM_GetMapCoordinates);

void BM_GetMapCoordinatesSmallMap(benchmark::State& state) {
  SharedMap& m = SmallMap();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.map->GetMapCoordinates(m.carPositions[i++ & 4095]));
  }
}
BENCHMARK(BM_GetMapCoordinatesSmallMap);

void BM_ScanMapCoordinates(benchmark::State& state) {
  SharedMap& m = Map();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.map->ScanMapCoordinates(m.carPositions[i++ & 4095]));
  }
}
BENCHMARK(BM_ScanMapCoordinates);

void BM_GetTurningPointCellAhead(benchmark::State& state) {
  SharedMap& m = Map();
  size_t i = 0;
  for (auto _ : state) {
    mr::Vec2i c = m.roadCells[i % m.roadCells.size()];
    const mr::Vec3& d = mr::GridDirection::ALL[i & 3];
    ++i;
    benchmark::DoNotOptimize(m.map->GetTurningPointCellAhead(d, c));
  }
}
BENCHMARK(BM_GetTurningPointCellAhead);

void BM_GetDistantCellListBySize(benchmark::State& state) {
  SharedMap& m = Map();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.map->GetDistantCellList(m.roadCells[i++ % m.roadCells.size()], 0.4f));
  }
}
BENCHMARK(BM_GetDistantCellListBySize);

void BM_GetDistantCellListByDistance(benchmark::State& state) {
  SharedMap& m = Map();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.map->GetDistantCellList(m.roadCells[i++ % m.roadCells.size()], 4));
  }
}
BENCHMARK(BM_GetDistantCellListByDistance);

}  // namespace
