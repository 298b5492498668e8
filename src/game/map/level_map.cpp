/*
 * Answers position queries through a lookup of block footprints, and direction queries by stepping
 * through the grid cell by cell. The lookup is built on the first position query and kept in a
 * mutable member, so const queries may fill or clear it. It holds footprints as they were when
 * built: after blocks are moved or added, InvalidatePositionLookup must run before the next query.
 * The placement queries scan the start points, the road list or the cells in stored order, which
 * decides ties and the order of results.
 */
#include "game/map/level_map.h"

#include <cstdlib>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {

LevelMapCell* LevelMap::GetMapCell(Vec2i coords) const {
  // Callers are expected to stay inside the map; one that does not gets an error, never a read
  // outside the grid.
  if (!IsInside(coords)) throw Error("invalid map coordinates :" + coords.ToString());
  // Row by row: with 10 columns, (3, 2) is index 23. The size check after it covers a cell list
  // shorter than mapSize promises. The result can still be nullptr when the slot's reference is
  // empty.
  size_t index = static_cast<size_t>(coords.x) + static_cast<size_t>(coords.y) * static_cast<size_t>(mapSize.x);
  if (index >= levelMapCells.size()) throw Error("invalid map coordinates :" + coords.ToString());
  return levelMapCells[index].Get();
}

LevelMapCell* LevelMap::GetMapCell(const Vec3& position) const { return GetMapCell(GetMapCoordinates(position)); }

void LevelMap::BuildPositionLookup() const {
  std::vector<MapPositionLookup::Entry> entries;
  entries.reserve(levelMapCells.size());
  // Only cells with a living block get an entry, under their own index. A position anywhere on a
  // block larger than one cell therefore resolves to the cell that anchors it.
  for (size_t i = 0; i < levelMapCells.size(); ++i) {
    const LevelMapCell* cell = levelMapCells[i].Get();
    MapFootprint footprint;
    if (cell && cell->GetFootprint(footprint)) entries.push_back({static_cast<int32_t>(i), footprint});
  }
  positionLookup.Build(entries, mapCellUnit);
}

int32_t LevelMap::FindCellIndex(const Vec3& position) const {
  // The second attempt runs only when the lookup names a cell whose block no longer exists. The
  // rebuild leaves such cells out, so one retry is enough. A miss returns at once without a
  // rebuild.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!positionLookup.IsBuilt()) BuildPositionLookup();
    int32_t index = positionLookup.Find(position);
    if (index < 0) return -1;
    const LevelMapCell* cell = levelMapCells[static_cast<size_t>(index)].Get();
    if (cell && cell->mapBlock) return index;
    positionLookup.Clear();  // a block has gone since the lookup was built
  }
  return -1;
}

bool LevelMap::TryGetMapCoordinates(const Vec3& position, Vec2i& coords) const {
  int32_t index = FindCellIndex(position);
  if (index < 0) return false;
  // No null test is needed here, because FindCellIndex returns an index only after checking that
  // cell and its block.
  coords = levelMapCells[static_cast<size_t>(index)]->mapCoords;
  return true;
}

Vec2i LevelMap::GetMapCoordinates(const Vec3& position) const {
  Vec2i coords;
  if (!TryGetMapCoordinates(position, coords)) throw Error("invalid position.:" + Format::Vector(position));
  return coords;
}

Vec2i LevelMap::ScanMapCoordinates(const Vec3& position) const {
  // Reads the footprints live instead of using the lookup, so its cost grows with the number of
  // cells.
  for (const Ref<LevelMapCell>& ref : levelMapCells) {
    const LevelMapCell* cell = ref.Get();
    if (cell && cell->IsPositionIncluded(position)) return cell->mapCoords;
  }
  throw Error("invalid position.:" + Format::Vector(position));
}

Vec3 LevelMap::GetMapCellPosition(Vec2i coords) const {
  float w = static_cast<float>(mapSize.x);
  float h = static_cast<float>(mapSize.y);
  // The map is centred on the origin and row 0 has the largest z. With 20 by 20 cells of 10 units,
  // (0, 0) gives x = (0.5 - 10) * 10 = -95 and z = (10 - 0.5) * 10 = 95.
  return {(static_cast<float>(coords.x) + 0.5f - w / 2) * mapCellUnit, 0,
          (h / 2 - 0.5f - static_cast<float>(coords.y)) * mapCellUnit};
}

std::vector<Vec3> LevelMap::GetPossibleMoveDirections(const LevelMapCell& cell) const {
  std::vector<Vec3> directions;
  for (const Vec3& d : GridDirection::ALL) {
    Vec2i next;
    GridDirection::Step(d, cell.mapCoords, next);
    // Must come before GetMapCell, which raises for coordinates outside the map; border cells
    // would otherwise end in an error.
    if (!IsInside(next)) continue;
    const LevelMapCell* neighbour = GetMapCell(next);
    if (neighbour && neighbour->BlockType() == MapBlockType::Road) directions.push_back(d);
  }
  return directions;
}

std::vector<Vec3> LevelMap::GetPossibleMoveDirections(Vec2i coords) const {
  const LevelMapCell* cell = GetMapCell(coords);
  if (!cell) return {};
  std::vector<Vec3> directions = GetPossibleMoveDirections(*cell);
  // The text is put together only when debug logging is on, which spares the string work on
  // frequent calls.
  if (Log::DebugEnabled()) {
    std::string line = "possible move directions of " + coords.ToString() + ":";
    for (const Vec3& d : directions) line += std::string(" ") + GridDirection::Word(d);
    Log::Debug(line);
  }
  return directions;
}

LevelMapCell* LevelMap::GetTurningPointCellAhead(const Vec3& direction, Vec2i coords) const {
  Vec2i next;
  // Rejecting a bad direction here lets the loop ignore Step's result. Without this check, next
  // would never advance and the walk could spin forever.
  if (!GridDirection::Step(direction, coords, next)) throw Error("invalid direction :" + Format::Vector(direction));
  while (IsInside(next)) {
    LevelMapCell* cell = GetMapCell(next);
    if (!cell) return nullptr;
    MapBlockType type = cell->BlockType();
    if (type == MapBlockType::Block || type == MapBlockType::Empty) return nullptr;
    if (cell->HasTurningPoint()) return cell;
    // Passing next as both input and output is fine, since Step takes the coordinates by value.
    GridDirection::Step(direction, next, next);
  }
  return nullptr;
}

bool LevelMap::IsWallCell(const Vec3& direction, Vec2i coords) const {
  const LevelMapCell* cell = GetMapCell(coords);
  if (!cell || !cell->HasTurningPoint()) return false;
  int index = GridDirection::IndexOf(direction);
  if (index < 0) throw Error("invalid direction:" + Format::Vector(direction, 7));
  // The numbers are GridDirection::IndexOf values, so they depend on the order of ALL. The edge
  // test comes first: a direction leading off the map is closed even if the turning point lists
  // it.
  bool offMap = (index == 0 && coords.y == 0) || (index == 1 && coords.y == mapSize.y - 1) ||
                (index == 2 && coords.x == 0) || (index == 3 && coords.x == mapSize.x - 1);
  if (offMap) return true;
  return !cell->turningPoint->HasDirection(direction);
}

const StartPoint& LevelMap::GetRandomStartPoint() const {
  if (startPoints.empty()) throw Error("invalid startPoint configuration.");
  // The reference points into startPoints and is valid only until that vector changes.
  return startPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(startPoints.size())))];
}

std::optional<StartPoint> LevelMap::GetFarStartPoint(Vec2i endPointCoords) const {
  std::optional<StartPoint> farthest;
  float best = 0;
  for (const StartPoint& point : startPoints) {
    float d = Utility::Distance(point.mapCoords, endPointCoords);
    // Strictly greater, starting from 0, skips points at distance 0 and keeps the earlier of two
    // equals: distances 5, 9, 9 select the second point.
    if (d > best) {
      best = d;
      farthest = point;
    }
  }
  return farthest;
}

std::vector<LevelMapCell*> LevelMap::GetDistantCellList(Vec2i coords, float mapSizePercent) const {
  // mapSizePercent is a fraction, not a value up to 100: 0.5 on a 20 by 30 map gives limits 10 and
  // 15. A cell 11 columns and 15 rows away is left out, as both limits must be exceeded.
  const float limitX = static_cast<float>(mapSize.x) * mapSizePercent;
  const float limitY = static_cast<float>(mapSize.y) * mapSizePercent;
  std::vector<LevelMapCell*> cells;
  for (const Ref<LevelMapCell>& ref : roadCellList) {
    LevelMapCell* cell = ref.Get();
    if (!cell) continue;
    float dx = static_cast<float>(std::abs(static_cast<int64_t>(cell->mapCoords.x) - coords.x));
    float dy = static_cast<float>(std::abs(static_cast<int64_t>(cell->mapCoords.y) - coords.y));
    if (dx > limitX && dy > limitY) cells.push_back(cell);
  }
  return cells;
}

// The argument's type selects the rule: an int is a distance in cells, a float or double a
// fraction of the map size.
std::vector<LevelMapCell*> LevelMap::GetDistantCellList(Vec2i coords, int distance) const {
  std::vector<LevelMapCell*> cells;
  for (const Ref<LevelMapCell>& ref : roadCellList) {
    LevelMapCell* cell = ref.Get();
    if (cell && Utility::Distance(cell->mapCoords, coords) > static_cast<float>(distance)) cells.push_back(cell);
  }
  return cells;
}

Vec2i LevelMap::GetWallBlockSize() const {
  for (const Ref<LevelMapCell>& ref : levelMapCells) {
    const LevelMapCell* cell = ref.Get();
    // BlockType reports Empty for a missing block, so a Wall result guarantees that mapBlock can
    // be read.
    if (cell && cell->BlockType() == MapBlockType::Wall) return cell->mapBlock->blockSize;
  }
  return {0, 0};
}

float LevelMap::GetMapHeight(bool includeWall) const {
  float rows = static_cast<float>(mapSize.y);
  if (includeWall) return rows;
  // Dividing by mapCellUnit turns the wall's size into rows: 30 rows with walls 5 deep and cells
  // of 10 give 30 - 2 * 5 / 10 = 29.
  return rows - 2.0f * static_cast<float>(GetWallBlockSize().y) / mapCellUnit;
}

}  // namespace mr
