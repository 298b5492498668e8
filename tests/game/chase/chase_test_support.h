// Helpers for the chase tests: the chase fixture maps (tests/fixtures/chase, drawn by
// draw_maps.py there) generated with the game's own templates, with a hook to change a map's
// turning points before it is built.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/math.h"
#include "game/map/level_map_config.h"

namespace mr {

class LevelMap;

/// Readable coordinates in test failures.
inline void PrintTo(const Vec2i& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << Format::Vector(v, 3); }

namespace test {

/// The parsed fixture map tests/fixtures/chase/<name>.csv.
LevelMapConfig ChaseMapConfig(const std::string& name);
/// Generates the fixture map in the running engine, after edit (if given) has changed it.
LevelMap* LoadChaseMap(const std::string& name, const std::function<void(LevelMapConfig&)>& edit = {});
/// Gives the cell at `at` a turning point with these exits (none removes it).
void SetChaseTurningPoint(LevelMapConfig& config, Vec2i at, std::vector<Vec3> directions);
void RemoveChaseTurningPoint(LevelMapConfig& config, Vec2i at);

}  // namespace test
}  // namespace mr
