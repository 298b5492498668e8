// A half-line from an origin along a unit direction: screen rays from cameras, tap picking.
#pragma once

#include "engine/core/math.h"

namespace mr {

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  Ray() = default;
  Ray(const Vec3& origin_, const Vec3& direction_) : origin(origin_), direction(direction_.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace mr
