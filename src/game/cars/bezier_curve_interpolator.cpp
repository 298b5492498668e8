/*
 * Stores four control points and blends them with cubic weights that add up to 1 for every t.
 */
#include "game/cars/bezier_curve_interpolator.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace mr {

void BezierCurveInterpolator::SetCurvePoints(const Vec3& point0, const Vec3& point1, const Vec3& point2,
                                             const Vec3& point3) {
  p0 = point0;
  p1 = point1;
  p2 = point2;
  p3 = point3;
  if (Log::DebugEnabled()) {
    Log::Debug("bezier curve points " + Format::Vector(p0, 2) + " " + Format::Vector(p1, 2) + " " +
               Format::Vector(p2, 2) + " " + Format::Vector(p3, 2));
  }
}

Vec3 BezierCurveInterpolator::GetBezierPoint(float t) const {
  float u = 1.0f - t;
  // At t = 0 only p0 counts and at t = 1 only p3; at 0.5 the weights are 0.125, 0.375, 0.375 and
  // 0.125.
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace mr
