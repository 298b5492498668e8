// The parsed form of a map file, as the map loader returns it and the map generator and the map
// check tool read it: grid size, cell unit, start points, decorations and one block record per
// cell, indexed [row][column].
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/map/turning_point.h"
#include "game/map/vec2i.h"

namespace mr {

/// Where a car may start, and its initial heading.
struct StartPoint {
  Vec2i mapCoords;
  Vec3 direction;
};

/// A decoration of the open sand: a template name looked up by the generator, a world position
/// and a scale.
struct MapDecoration {
  std::string templateName;
  Vec3 position;
  Vec3 scale{1, 1, 1};
};

/// One block field of a map file.
class MapBlockInfo {
 public:
  /// The field exactly as written.
  std::string rawBlockString;
  /// "Road", "Block", "Wall", "Empty" or anything else as written; "" for an empty field.
  std::string blockType;
  /// World units; (0, 0) for an empty field.
  Vec2i blockSize;
  /// Walls only: the sides on which a collision counts as a wall hit.
  std::vector<Vec3> wallCollisionSides;
  std::optional<TurningPoint> turningPoint;

  bool IsEmptyBlockInfo() const { return rawBlockString.empty(); }
  bool HasTurningPoint() const { return turningPoint.has_value(); }
  void AddWallCollisionSide(const Vec3& side) { wallCollisionSides.push_back(side); }
};

class LevelMapConfig {
 public:
  /// The first field of line 0; kept for diagnostics only.
  std::string target;
  /// (columns, rows).
  Vec2i size;
  float mapCellUnit = 0;
  std::vector<StartPoint> startPoints;
  std::vector<MapDecoration> mapDecorations;
  /// size.y rows of size.x fields: mapRawData[y][x].
  std::vector<std::vector<MapBlockInfo>> mapRawData;

  /// The block field of column x, row y (both inside the map).
  const MapBlockInfo& At(int x, int y) const { return mapRawData[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
};

}  // namespace mr
