// An intersection cell of a map file: the absolute directions in which a car may leave it. Read by
// the map queries, the cars' turn logic and the chase planner.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class TurningPoint {
 public:
  Vec2i mapCoords;
  /// In file order; a duplicate stays a separate entry.
  std::vector<Vec3> turnDirections;

  /// Whether any entry equals direction (tolerant Vec3 equality).
  bool HasDirection(const Vec3& direction) const;
};

}  // namespace mr
