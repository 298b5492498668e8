// One candidate exit of an intersection, as the path finder and the behind-chasing police car
// weigh them: the exit direction, the cell one step beyond the intersection that way, and that
// cell's distance to the goal. A plan records the exits it took so it never takes one twice.
#pragma once

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

struct TurnInfo {
  Vec3 direction;
  Vec2i coords;
  /// Distance of coords to the goal; the metric is the caller's (Euclidean or Manhattan).
  float distance = 0;

  TurnInfo() = default;
  TurnInfo(const Vec3& direction, Vec2i coords, float distance = 0)
      : direction(direction), coords(coords), distance(distance) {}

  /// The same exit: equal directions (tolerant vector equality) into the same cell; the
  /// distance plays no part.
  bool operator==(const TurnInfo& o) const { return direction == o.direction && coords == o.coords; }
  bool operator!=(const TurnInfo& o) const { return !(*this == o); }
};

}  // namespace mr
