/*
 * Scans a cell's exits in order; an empty list matches nothing.
 */
#include "game/map/turning_point.h"

namespace mr {

bool TurningPoint::HasDirection(const Vec3& direction) const {
  for (const Vec3& d : turnDirections) {
    if (d == direction) return true;
  }
  return false;
}

}  // namespace mr
