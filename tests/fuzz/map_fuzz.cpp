// Map files from fuzzed bytes: the loader, then the layout checks, then the generator with the
// game's own templates, the map's queries, and on a map whose layout passes a police plan from
// every start point and three seconds of the DriveTest scene with four police cars, turning by
// itself (and so on one in eight of the maps that fail the layout checks but build).
// Errors are the expected outcome of most inputs; anything else (a crash, another exception, a
// sanitizer report, a plan that never ends, an error logged while driving a map whose layout
// passes, a frame over a second) is a finding.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/launch_options.h"
#include "fuzz_support.h"
#include "game/chase/path.h"
#include "game/chase/shortest_path_finder.h"
#include "game/content/scenes/scene_registry.h"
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

// Asks the map everything the cars and the chase ask; on a map whose layout passes, every road
// cell's centre must also lie on a block (blocks smaller than their cells leave it bare).
void Query(const LevelMap& map, bool layoutOk) {
  for (const Ref<LevelMapCell>& cell : map.roadCellList) {
    Vec2i coords;
    if (!map.TryGetMapCoordinates(map.GetMapCellPosition(cell->mapCoords), coords) && layoutOk) {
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

// Generates the map in an engine of its own and asks it everything; false when the generator
// refuses it (block sizes nobody serves, unknown decorations fail here, as in the game).
bool Build(const LevelMapConfig& config, bool layoutOk) {
  Engine engine;
  Random::Seed(7);
  LevelMap* map = nullptr;
  try {
    map = CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(config);
    engine.RunFrame(1.0f / 60);
  } catch (const Error&) {
    return false;
  }
  try {
    Query(*map, layoutOk);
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
  return true;
}

// The DriveTest scene on the map, as `--scene DriveTest --map fuzz.csv --police 4 --autoturn on`.
// A map whose layout fails is driven too, one input in eight (by its bytes, so that a finding
// replays): it may log errors, but it must not crash, hang or stall a frame.
void Drive(const std::string& text, bool layoutOk) {
  static const std::string data = [] {
    std::string dir = fuzz::FreshFolder() + "-data";
    std::filesystem::create_directories(dir);
    for (const char* table : {"BonusRate.csv", "LevelEasy.csv", "LevelNormal.csv", "LevelHard.csv"}) {
      std::filesystem::copy_file(std::filesystem::path(MIRAGE_DATA_DIR) / table, std::filesystem::path(dir) / table,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return dir;
  }();
  fuzz::WriteFile(data + "/fuzz.csv", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  DataFolder::SetRoot(data);
  LaunchOptions::Clear();
  LaunchOptions::Set("map", "fuzz.csv");
  LaunchOptions::Set("police", "4");
  LaunchOptions::Set("autoturn", "on");
  Random::Seed(11);
  int errorsBefore = Log::ErrorCount();
  {
    Engine engine;
    InstallEngineSystems(engine);
    RegisterGameScenes(engine);
    engine.LoadScene("DriveTest");
    for (int frame = 0; frame < 180; ++frame) {
      auto start = std::chrono::steady_clock::now();
      engine.RunFrame(1.0f / 60);
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) fuzz::Finding("a frame took a second");
    }
  }
  if (layoutOk && Log::ErrorCount() != errorsBefore) {
    fuzz::Finding("driving a map whose layout passes logged an error");
  }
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
  if (!Build(config, layoutOk)) return 0;
  if (layoutOk || std::hash<std::string>{}(fuzz::Text(data, size)) % 8 == 0) {
    Drive(fuzz::Text(data, size), layoutOk);
  }
  return 0;
}
