// A cubic Bezier curve in space, evaluated at a parameter t (not clamped). The easy-handling
// car's turn moves the car along one through the intersection.
#pragma once

#include "engine/core/math.h"

namespace mr {

class BezierCurveInterpolator {
 public:
  Vec3 p0, p1, p2, p3;

  /// Stores the four control points (and logs them as a diagnostic).
  void SetCurvePoints(const Vec3& point0, const Vec3& point1, const Vec3& point2, const Vec3& point3);
  /// (1-t)^3 p0 + 3 (1-t)^2 t p1 + 3 (1-t) t^2 p2 + t^3 p3.
  Vec3 GetBezierPoint(float t) const;
};

}  // namespace mr
