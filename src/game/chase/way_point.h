// One cell of a police car's planned route: the cell, the grid direction in which the car leaves
// it and whether it must turn there to do so. Built by the path finder, consumed one cell at a
// time by a forecasting police car.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class WayPoint {
 public:
  Vec2i mapCoords;
  /// Always exactly one of the four grid directions when built from a rotated unit vector: both
  /// constructors snap it to whole components.
  Vec3 direction;
  /// True when the car must turn in this cell to take direction.
  bool turnRequired = false;

  WayPoint(Vec2i mapCoords, const Vec3& direction);
  WayPoint(Vec2i mapCoords, bool turnRequired, const Vec3& direction);

  /// "WP(3, 4)DIR:(0.0, 0.0, 1.0)", as way points appear in the chase's messages.
  std::string ToString() const;
};

}  // namespace mr
