// The map of a level at run time: the grid of cells the generator built, and the questions the
// cars, the chase and the level scenes ask it every frame — where am I (world position to cell
// and back), where may I go (move directions, turning points ahead, walls) and where should
// things be placed (start points, distant road cells). Built once per level, then only read.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/level_map_config.h"
#include "game/map/map_position_lookup.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelMapCell;

class LevelMap : public Behaviour {
 public:
  /// (columns, rows).
  Vec2i mapSize;
  /// mapSize.x * mapSize.y cells, index x + y * mapSize.x.
  std::vector<Ref<LevelMapCell>> levelMapCells;
  std::vector<StartPoint> startPoints;
  /// World units per cell side.
  float mapCellUnit = 1;
  /// Every cell whose block is a road, in index order.
  std::vector<Ref<LevelMapCell>> roadCellList;

  bool IsInside(Vec2i coords) const {
    return coords.x >= 0 && coords.y >= 0 && coords.x < mapSize.x && coords.y < mapSize.y;
  }
  /// The cell at coords; an mr::Error for coordinates outside the map.
  LevelMapCell* GetMapCell(Vec2i coords) const;
  LevelMapCell* GetMapCell(int x, int y) const { return GetMapCell(Vec2i(x, y)); }
  /// The cell whose block covers position (see GetMapCoordinates).
  LevelMapCell* GetMapCell(const Vec3& position) const;

  /// The coordinates of the first cell, in index order, whose block footprint contains position
  /// (edges included; height ignored). Cells without a block never match. Raises
  /// "invalid position.:" when none does. Constant time: called every frame by every car.
  Vec2i GetMapCoordinates(const Vec3& position) const;
  /// As GetMapCoordinates, without raising: false when no block covers position.
  bool TryGetMapCoordinates(const Vec3& position, Vec2i& coords) const;
  /// The plain scan over every cell that GetMapCoordinates must always agree with.
  Vec2i ScanMapCoordinates(const Vec3& position) const;
  /// Forgets the position lookup; the next query rebuilds it from the blocks as they stand.
  void InvalidatePositionLookup() const { positionLookup.Clear(); }

  /// World position of the cell's centre (y = 0), from the grid formula.
  Vec3 GetMapCellPosition(Vec2i coords) const;

  /// Directions (Forward, Back, Left, Right order) whose neighbour lies inside the map and is a
  /// road. Turning points play no part. Writes a diagnostic line.
  std::vector<Vec3> GetPossibleMoveDirections(Vec2i coords) const;
  std::vector<Vec3> GetPossibleMoveDirections(const LevelMapCell& cell) const;
  /// The first cell with a turning point walking from the cell after coords along direction;
  /// nullptr at the map edge or at the first cell that has no block or holds a Block or an
  /// Empty block (walls do not stop the walk).
  LevelMapCell* GetTurningPointCellAhead(const Vec3& direction, Vec2i coords) const;
  /// Whether direction is closed at the turning point of coords (off the map, or not listed);
  /// false for a cell without a turning point.
  bool IsWallCell(const Vec3& direction, Vec2i coords) const;

  const StartPoint& GetRandomStartPoint() const;
  /// The start point farthest (Manhattan) from endPointCoords, the first on a tie; none when
  /// every start point is at distance 0.
  std::optional<StartPoint> GetFarStartPoint(Vec2i endPointCoords) const;
  /// Road cells farther than mapSize * mapSizePercent on both axes (strictly), in list order.
  std::vector<LevelMapCell*> GetDistantCellList(Vec2i coords, float mapSizePercent) const;
  std::vector<LevelMapCell*> GetDistantCellList(Vec2i coords, double mapSizePercent) const {
    return GetDistantCellList(coords, static_cast<float>(mapSizePercent));
  }
  /// Road cells at a Manhattan distance greater than distance, in list order.
  std::vector<LevelMapCell*> GetDistantCellList(Vec2i coords, int distance) const;
  /// The blockSize of the first wall in index order; (0, 0) without walls.
  Vec2i GetWallBlockSize() const;
  /// Rows of the map, or without walls the rows between the top and bottom border walls.
  float GetMapHeight(bool includeWall) const;

 private:
  int32_t FindCellIndex(const Vec3& position) const;
  void BuildPositionLookup() const;

  mutable MapPositionLookup positionLookup;
};

}  // namespace mr
