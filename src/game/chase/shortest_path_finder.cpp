#include "game/chase/shortest_path_finder.h"

#include <array>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/chase/path.h"
#include "game/chase/turn_info.h"
#include "game/chase/way_point.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/utility.h"

namespace mr {
namespace {

[[noreturn]] void ThrowInvalidDirection(const Vec3& direction) {
  throw Error("invalid direction :" + Format::Vector(direction, 5));
}

float EuclideanDistance(Vec2i a, Vec2i b) {
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

/// The exits of one intersection worth considering, in the order they were offered; kept on
/// the stack so a planning step allocates nothing for them.
class Candidates {
 public:
  /// Offers the exit direction out of the intersection at cellCoords: kept when the turning point
  /// lists it and the plan has not taken it yet.
  void Offer(const Path& path, const TurningPoint& tp, const Vec3& direction, Vec2i cellCoords) {
    if (!tp.HasDirection(direction)) return;
    Vec2i beyond = ShortestPathFinder::GetNextCoords(direction, cellCoords);
    TurnInfo info(direction, beyond, EuclideanDistance(path.targetCoords, beyond));
    if (path.IsAlreadyTurnedDirection(info)) return;
    items[count++] = info;
  }
  /// The nearest; the earliest offered on equal distances. nullptr when none was kept.
  const TurnInfo* Nearest() const {
    const TurnInfo* best = nullptr;
    for (size_t i = 0; i < count; ++i) {
      if (!best || items[i].distance < best->distance) best = &items[i];
    }
    return best;
  }

 private:
  std::array<TurnInfo, 3> items;
  size_t count = 0;
};

}  // namespace

Vec2i ShortestPathFinder::GetNextCoords(const Vec3& direction, Vec2i coords) {
  Vec2i next;
  if (!GridDirection::Step(direction, coords, next)) {
    throw Error("invalid direction :" + coords.ToString() + " " + Format::Vector(direction, 5));
  }
  return next;
}

Vec2i ShortestPathFinder::GetNextCoords(const WayPoint& wayPoint) {
  return GetNextCoords(wayPoint.direction, wayPoint.mapCoords);
}

bool ShortestPathFinder::IsPlayerInbetween(const Vec3& direction, Vec2i curr, Vec2i target, Vec2i player) {
  switch (GridDirection::IndexOf(direction)) {
    case 0:  // Forward: rows count down
      return curr.x == target.x && curr.x == player.x && target.y <= player.y && player.y <= curr.y;
    case 1:  // Back
      return curr.x == target.x && curr.x == player.x && curr.y <= player.y && player.y <= target.y;
    case 2:  // Left
      return curr.y == target.y && curr.y == player.y && target.x <= player.x && player.x <= curr.x;
    case 3:  // Right
      return curr.y == target.y && curr.y == player.y && curr.x <= player.x && player.x <= target.x;
    default:
      ThrowInvalidDirection(direction);
  }
}

bool ShortestPathFinder::IsLastTurningPoint(const LevelMap& levelMap, const Vec3& direction, const LevelMapCell& cell,
                                            Vec2i coords) {
  int index = GridDirection::IndexOf(direction);
  if (index < 0) ThrowInvalidDirection(direction);
  Vec2i from = cell.mapCoords;
  bool alongColumn = index < 2;
  if (alongColumn ? from.x != coords.x : from.y != coords.y) return false;
  // Cells ahead of the intersection up to coords; none when coords is behind it or on it.
  int ahead = 0;
  switch (index) {
    case 0:
      ahead = from.y - coords.y;
      break;
    case 1:
      ahead = coords.y - from.y;
      break;
    case 2:
      ahead = from.x - coords.x;
      break;
    default:
      ahead = coords.x - from.x;
      break;
  }
  Vec2i at = from;
  for (int i = 0; i < ahead; ++i) {
    GridDirection::Step(direction, at, at);
    if (!levelMap.IsInside(at)) break;
    const LevelMapCell* c = levelMap.GetMapCell(at);
    if (c && c->HasTurningPoint()) return false;
  }
  return true;
}

bool ShortestPathFinder::IsDetourRequired(const LevelMap& levelMap, const Path& path, const Vec3& direction,
                                          const LevelMapCell& turningPointCell, const Vec3& targetDirection,
                                          Vec2i targetCoords, Vec2i playerCoords) {
  if (path.hasDetoured) return false;
  // Heading straight at the player's face needs no detour; grid directions give -1, 0 or 1.
  if (Vec3::Dot(direction, targetDirection) == 1.0f) return false;
  if (!IsPlayerInbetween(direction, turningPointCell.mapCoords, targetCoords, playerCoords)) return false;
  return IsLastTurningPoint(levelMap, direction, turningPointCell, playerCoords);
}

void ShortestPathFinder::FindNextPath(const LevelMap& levelMap, Path& path) {
  const WayPoint curr = path.lastPoint();
  if (path.cost() > MAX_WAY_POINTS || curr.mapCoords == path.targetCoords) {
    path.foundPath = true;
    return;
  }
  Vec2i next = GetNextCoords(curr);
  // Roads between intersections lead on straight by construction of the maps; a plan that would
  // leave the road anyway ends here with what it has rather than raising in the middle of a
  // time-sliced routine.
  const LevelMapCell* cell = levelMap.IsInside(next) ? levelMap.GetMapCell(next) : nullptr;
  if (!cell || cell->BlockType() != MapBlockType::Road) {
    Log::Debug("path leaves the road at " + next.ToString() + "; plan ends with " + std::to_string(path.cost()) +
               " way points.");
    path.foundPath = true;
    return;
  }
  if (!cell->HasTurningPoint()) {
    path.AddWayPoint(WayPoint(next, curr.direction));
    return;
  }
  const TurningPoint& tp = *cell->turningPoint;
  Vec3 left = Utility::ClampDirectionVector(GridDirection::Rotate(curr.direction, -90.0f));
  Vec3 right = Utility::ClampDirectionVector(GridDirection::Rotate(curr.direction, 90.0f));
  Candidates candidates;
  candidates.Offer(path, tp, left, next);
  candidates.Offer(path, tp, right, next);

  if (IsDetourRequired(levelMap, path, curr.direction, *cell, path.targetDirection, path.targetCoords,
                       path.playerCoords)) {
    path.hasDetoured = true;
    const TurnInfo* picked = candidates.Nearest();
    if (!picked) {
      path.foundPath = true;
      return;
    }
    path.AddWayPoint(WayPoint(next, true, picked->direction));
    path.AddTurnInfo(*picked);
    return;
  }

  candidates.Offer(path, tp, curr.direction, next);
  const TurnInfo* picked = candidates.Nearest();
  if (!picked) {
    path.foundPath = true;
    return;
  }
  bool turn = picked->direction != curr.direction;
  if (IsDetourRequired(levelMap, path, picked->direction, *cell, path.targetDirection, path.targetCoords,
                       path.playerCoords)) {
    // The nearest exit would trail the player down a straight road: carry on instead and leave
    // the detour for a later intersection.
    if (tp.HasDirection(curr.direction)) {
      path.AddWayPoint(WayPoint(next, curr.direction));
    } else {
      path.AddWayPoint(WayPoint(next, turn, picked->direction));
    }
    return;
  }
  path.AddWayPoint(WayPoint(next, turn, picked->direction));
  path.AddTurnInfo(*picked);
}

}  // namespace mr
