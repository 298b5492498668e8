/*
 * Builds map configs from character drawings, turns a config back into the lines of a map file,
 * and generates maps with the game's templates. A config normally passes from AsciiMap through
 * optional edits such as SetTurningPoint to Generate or MapFileLines.
 */
#include "map_test_support.h"

#include "engine/core/game_object.h"
#include "game/content/templates/map_templates.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map_generator.h"

namespace mr::test {

// The width comes from the first row, so there must be at least one row and the others must be
// equally long. Any character other than a space, '#' or '.' becomes a building.
LevelMapConfig AsciiMap(const std::vector<std::string>& rows) {
  LevelMapConfig config;
  config.target = "Test";
  config.size = {static_cast<int32_t>(rows.at(0).size()), static_cast<int32_t>(rows.size())};
  config.mapCellUnit = 2;
  bool haveStart = false;
  for (size_t y = 0; y < rows.size(); ++y) {
    std::vector<MapBlockInfo> row;
    for (size_t x = 0; x < rows[y].size(); ++x) {
      MapBlockInfo info;
      char c = rows[y][x];
      if (c != ' ') {
        info.blockType = c == '#' ? "Wall" : c == '.' ? "Road" : "Block";
        info.blockSize = {2, 2};
        info.rawBlockString = info.blockType + ":2x2";
        if (c == '.' && !haveStart) {
          config.startPoints.push_back({Vec2i(static_cast<int32_t>(x), static_cast<int32_t>(y)), Vec3::Forward()});
          haveStart = true;
        }
      }
      row.push_back(info);
    }
    config.mapRawData.push_back(row);
  }
  // A map drawn without roads still gets a start point, at (0, 0), whatever stands there.
  if (!haveStart) config.startPoints.push_back({Vec2i(0, 0), Vec3::Forward()});
  return config;
}

// Replaces any turning point already on the cell. The cell must lie inside the map, since rows are
// indexed as [y][x] without a bounds check.
void SetTurningPoint(LevelMapConfig& config, Vec2i at, std::vector<Vec3> directions) {
  TurningPoint tp;
  tp.mapCoords = at;
  tp.turnDirections = std::move(directions);
  config.mapRawData[static_cast<size_t>(at.y)][static_cast<size_t>(at.x)].turningPoint = tp;
}

// Writes the cell unit as a fixed 2, matching AsciiMap. Blocks are written from rawBlockString
// alone, so an edit to blockType or wallCollisionSides does not reach the file unless that string
// is changed too.
std::vector<std::string> MapFileLines(const LevelMapConfig& config) {
  std::vector<std::string> lines{config.target, std::to_string(config.size.x) + "," + std::to_string(config.size.y),
                                 "2"};
  std::string starts;
  for (const StartPoint& sp : config.startPoints) {
    if (!starts.empty()) starts += ",";
    starts += "StartPoint:" + std::to_string(sp.mapCoords.x) + "x" + std::to_string(sp.mapCoords.y) + ":" +
              GridDirection::Word(sp.direction);
  }
  lines.push_back(starts);
  lines.push_back("");
  lines.push_back("Blocks");
  for (const auto& row : config.mapRawData) {
    std::string line;
    // Commas go between fields, so a cell with an empty string still keeps its column.
    for (size_t x = 0; x < row.size(); ++x)
      line += (x ? "," : "") + row[x].rawBlockString;
    lines.push_back(line);
  }
  lines.push_back("TurningPoints");
  for (const auto& row : config.mapRawData) {
    std::string line;
    for (size_t x = 0; x < row.size(); ++x) {
      if (x) line += ",";
      if (row[x].turningPoint) {
        line += "TP";
        for (const Vec3& d : row[x].turningPoint->turnDirections)
          line += std::string(":") + GridDirection::Word(d);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

LevelMapGenerator* GameGenerator() { return CreateMapGenerator()->GetComponent<LevelMapGenerator>(); }

// Uses a new generator for each map, so block holders added to another generator are not available
// here.
LevelMap* Generate(const LevelMapConfig& config) { return GameGenerator()->GenerateLevelMap(config); }

// Bare names in a list kept by hand: callers add the directory, and a newly shipped map is tested
// only once it is entered here.
std::vector<std::string> ShippedMapFiles() {
  return {"DesertMap_01.csv", "DesertMap_02.csv", "DesertMap_03.csv", "DesertMap_04.csv",
          "DesertMap_05.csv", "DesertMap_06.csv", "TutorialMap.csv"};
}

}  // namespace mr::test
