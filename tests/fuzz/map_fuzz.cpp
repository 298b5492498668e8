// Map files from fuzzed bytes: the loader, then the layout checks, then the generator with the
// game's own templates, the map's queries, and a police plan from every start point on a map
// whose layout passes. Errors are the expected outcome of most inputs; anything else (a crash,
// another exception, a sanitizer report, a plan that never ends) is a finding.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "fuzz_support.h"
#include "game/chase/path.h"
#include "game/chase/shortest_path_finder.h"
#include "game/content/templates/map_templates.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_checker.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"

namespace mr {
namespace {

// Far more planning steps than a plan of the way-point cap can take.
constexpr int MAX_PLAN_STEPS = 100000;

void Plan(const LevelMap& map, const StartPoint& from, Vec2i target) {
  Path path;
  path.targetCoords = target;
  path.targetDirection = -from.direction;
  path.playerCoords = target;
  path.AddWayPoint(WayPoint(from.mapCoords, from.direction));
  for (int step = 0; !path.foundPath; ++step) {
    if (step == MAX_PLAN_STEPS) fuzz::Finding("a police plan did not end");
    ShortestPathFinder::FindNextPath(map, path);
  }
}

void Query(const LevelMap& map) {
  for (const Ref<LevelMapCell>& cell : map.roadCellList) {
    Vec2i coords;
    if (!map.TryGetMapCoordinates(map.GetMapCellPosition(cell->mapCoords), coords)) {
      fuzz::Finding("a road cell's centre maps to no cell");
    }
    map.GetPossibleMoveDirections(cell->mapCoords);
    for (const Vec3& d : GridDirection::ALL) {
      map.GetTurningPointCellAhead(d, cell->mapCoords);
      map.IsWallCell(d, cell->mapCoords);
    }
  }
  const StartPoint& start = map.GetRandomStartPoint();
  map.GetFarStartPoint(start.mapCoords);
  map.GetDistantCellList(start.mapCoords, 0.3f);
  map.GetDistantCellList(start.mapCoords, 5);
  map.GetMapHeight(false);
}

}  // namespace
}  // namespace mr

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  std::vector<std::string> lines;
  if (!fuzz::DataFileLines(fuzz::Text(data, size), lines)) return 0;
  LevelMapConfig config;
  try {
    config = LevelMapLoader::ParseLevelMap("fuzz.csv", lines);
  } catch (const Error&) {
    return 0;
  }
  bool layoutOk = LevelMapChecker::Check(config).empty();
  Engine engine;
  Random::Seed(7);
  LevelMap* map = nullptr;
  try {
    // Block sizes nobody serves and unknown decorations fail here, as in the game.
    map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(config);
    engine.RunFrame(1.0f / 60);
  } catch (const Error&) {
    return 0;
  }
  try {
    Query(*map);
    if (layoutOk) {
      for (const StartPoint& from : map->startPoints) {
        auto far = map->GetFarStartPoint(from.mapCoords);
        Plan(*map, from, far ? far->mapCoords : from.mapCoords);
      }
    }
  } catch (const Error& e) {
    // A built map answers every query; one whose layout passes the checks also plans.
    if (layoutOk) fuzz::Finding(std::string("a map that passes the checks fails: ") + e.what());
  }
  return 0;
}
