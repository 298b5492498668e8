// Checks a loadable map file against what the rest of the game takes for granted: a walled
// border, roads that run straight between turning points, turning points that list exactly the
// open exits, no dead ends, solid ground beside every road, straight road behind every start
// point for the police cars, and one connected road network. The map check tool reports these;
// the test suite holds every shipped map to them.
#pragma once

#include <string>
#include <vector>

#include "game/map/level_map_config.h"
#include "game/map/vec2i.h"

namespace mr {

struct MapProblem {
  /// Whether the problem belongs to one cell (cell), or to the whole map.
  bool hasCell = true;
  Vec2i cell;
  std::string what;
};

class LevelMapChecker {
 public:
  /// Police cars start up to this many cells behind the player's start point.
  static constexpr int STRAIGHT_ROAD_BEHIND_START = 4;

  /// Problems listed before the rest are summed up in one last line.
  static constexpr size_t MAX_PROBLEMS = 100;

  /// Every problem found, grouped by check, each group in cell index order; past MAX_PROBLEMS,
  /// a last entry (without a cell) says how many more there are.
  static std::vector<MapProblem> Check(const LevelMapConfig& config);
};

}  // namespace mr
