// What a forecasting police car's plan costs, on the largest shipped map (40 x 40 cells): a
// plan that runs to the way point cap, and the plans the chase really makes (from a car's
// next cell to the crossing ahead of a player elsewhere on the map). A plan is time-sliced at
// 0.03 s of real time per frame, so it should cost microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/chase/path.h"
#include "game/chase/shortest_path_finder.h"
#include "game/content/templates/map_templates.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"

namespace {

struct PlanStart {
  mr::Vec2i first;
  mr::Vec3 heading;
  mr::Vec2i target{};
  mr::Vec2i player{};
  mr::Vec3 playerHeading{};
};

mr::Path NewPath(const PlanStart& s) {
  mr::Path path;
  path.targetCoords = s.target;
  path.targetDirection = -s.playerHeading;
  path.playerCoords = s.player;
  path.AddWayPoint(mr::WayPoint(s.first, s.heading));
  return path;
}

int RunPlan(const mr::LevelMap& map, const PlanStart& s) {
  mr::Path path = NewPath(s);
  while (!path.foundPath)
    mr::ShortestPathFinder::FindNextPath(map, path);
  return path.cost();
}

struct Shared {
  mr::Engine engine;
  mr::LevelMap* map = nullptr;
  PlanStart longest;
  int longestCost = 0;
  std::vector<PlanStart> chasePlans;

  Shared() {
    map = mr::CreateMapGenerator()->GetComponent<mr::LevelMapGenerator>()->GenerateLevelMap("DesertMap_04.csv");
    std::vector<PlanStart> starts;
    for (const auto& cell : map->roadCellList) {
      for (const mr::Vec3& d : map->GetPossibleMoveDirections(cell->mapCoords))
        starts.push_back(PlanStart{cell->mapCoords, d});
    }
    // The longest plan towards a target no road reaches (the corner wall): it runs to the cap.
    for (PlanStart s : starts) {
      s.target = {0, 0};
      s.player = {-9, -9};
      s.playerHeading = mr::Vec3::Forward();
      int cost = RunPlan(*map, s);
      if (cost > longestCost) longestCost = cost, longest = s;
    }
    // Chase plans: a car's cell and heading against a player's cell and heading, the target being
    // the crossing ahead of the player, as the police car plans them.
    mr::Random::Seed(17);
    while (chasePlans.size() < 256) {
      PlanStart car = starts[static_cast<size_t>(mr::Random::Range(0, static_cast<int>(starts.size())))];
      PlanStart player = starts[static_cast<size_t>(mr::Random::Range(0, static_cast<int>(starts.size())))];
      mr::LevelMapCell* ahead = map->GetTurningPointCellAhead(player.heading, player.first);
      car.target = ahead ? ahead->mapCoords : player.first;
      car.player = player.first;
      car.playerHeading = player.heading;
      chasePlans.push_back(car);
    }
  }
};

Shared& TheShared() {
  static auto* shared = new Shared();
  return *shared;
}

void BM_FullPlanToTheCap(benchmark::State& state) {
  Shared& s = TheShared();
  for (auto _ : state)
    benchmark::DoNotOptimize(RunPlan(*s.map, s.longest));
  state.counters["way_points"] = s.longestCost;
}
BENCHMARK(BM_FullPlanToTheCap)->Unit(benchmark::kMicrosecond);

void BM_ChasePlan(benchmark::State& state) {
  Shared& s = TheShared();
  size_t i = 0;
  long wayPoints = 0;
  for (auto _ : state) {
    int cost = RunPlan(*s.map, s.chasePlans[i++ & 255]);
    wayPoints += cost;
    benchmark::DoNotOptimize(cost);
  }
  state.counters["way_points"] = benchmark::Counter(static_cast<double>(wayPoints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChasePlan)->Unit(benchmark::kMicrosecond);

}  // namespace
