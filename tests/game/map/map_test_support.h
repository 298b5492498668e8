// Helpers for the map tests: small maps drawn as rows of characters, the game's own generator,
// and the list of shipped map files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/map/level_map_config.h"

namespace mr {

class LevelMap;
class LevelMapGenerator;

namespace test {

/// A map of 2-unit cells drawn row by row: '#' a wall, '.' a road, 'B' a one-cell building,
/// ' ' open sand. Turning points are added with SetTurningPoint; the start point is the first
/// road cell heading Forward unless startPoints is changed.
LevelMapConfig AsciiMap(const std::vector<std::string>& rows);
void SetTurningPoint(LevelMapConfig& config, Vec2i at, std::vector<Vec3> directions);
/// The lines of a map file for config, as the game's loader reads them.
std::vector<std::string> MapFileLines(const LevelMapConfig& config);

/// A generator with the game's templates in the running engine.
LevelMapGenerator* GameGenerator();
/// Generates config with the game's templates.
LevelMap* Generate(const LevelMapConfig& config);

/// "DesertMap_01.csv" ... "DesertMap_06.csv" and "TutorialMap.csv".
std::vector<std::string> ShippedMapFiles();

}  // namespace test
}  // namespace mr
