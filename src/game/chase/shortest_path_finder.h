// Plans a forecasting police car's route over the road grid, one cell per call. Not a graph
// search: it walks on from the plan's last cell, straight through plain road cells, and at each
// intersection greedily takes the exit nearest the target, with one detour per plan that sends
// the car round a block to meet the player head-on instead of trailing it down a straight road.
// The police car calls FindNextPath until the path reports foundPath, spreading the calls over
// frames when they take too long.
#pragma once

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelMap;
class LevelMapCell;
class Path;
class WayPoint;

class ShortestPathFinder {
 public:
  /// A plan stops growing once it holds more than this many way points.
  static constexpr int MAX_WAY_POINTS = 100;

  /// One planning step: appends at most one way point, or sets foundPath when the plan is over
  /// (target reached, way point cap, an intersection without a usable exit, or a step that would
  /// leave the road).
  static void FindNextPath(const LevelMap& levelMap, Path& path);

  /// Whether taking direction out of turningPointCell would put the car behind the player on a
  /// straight road, so that the plan should make its detour.
  static bool IsDetourRequired(const LevelMap& levelMap, const Path& path, const Vec3& direction,
                               const LevelMapCell& turningPointCell, const Vec3& targetDirection, Vec2i targetCoords,
                               Vec2i playerCoords);
  /// Whether the player stands on the straight line from currCoords to targetCoords along
  /// direction, both ends included.
  static bool IsPlayerInbetween(const Vec3& direction, Vec2i currCoords, Vec2i targetCoords, Vec2i playerCoords);
  /// Whether no turning point lies after cell along direction up to and including coords; false
  /// when the two are not on one line along direction, true when coords is behind or on cell.
  static bool IsLastTurningPoint(const LevelMap& levelMap, const Vec3& direction, const LevelMapCell& cell,
                                 Vec2i coords);

  /// One step along a grid direction, without a bounds check; "invalid direction :" for any
  /// other vector.
  static Vec2i GetNextCoords(const Vec3& direction, Vec2i coords);
  static Vec2i GetNextCoords(const WayPoint& wayPoint);
};

}  // namespace mr
