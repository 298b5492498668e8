// The view volume of a camera as six planes, for culling boxes. Private to the render module.
#pragma once

#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace mr {

struct Frustum {
  struct Plane {
    float a, b, c, d;
  };
  /// Facing inwards.
  Plane planes[6];

  /// The volume of a view-projection matrix (GL clip space).
  static Frustum Of(const Mat4& viewProjection);
  /// False only when the box lies wholly outside.
  bool Sees(const Bounds& box) const;
};

}  // namespace mr
