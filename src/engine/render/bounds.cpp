/*
 * Turns centre and size into corners and back: growing takes the per-axis minimum and maximum,
 * then rebuilds the box through FromMinMax.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace mr {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

// A default box is a point at the origin, so growing it keeps the origin inside.
void Bounds::Encapsulate(const Vec3& point) {
  Vec3 lo = Min(), hi = Max();
  lo = {std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)};
  hi = {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)};
  *this = FromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Centre moves as a point; the half extents grow by the absolute values of the 3 x 3 block.
  Vec3 c = m.MultiplyPoint(center);
  Vec3 e = Extents();
  // Absolute values keep signs from cancelling: a quarter turn about z takes half extents (2, 1,
  // 0) to (1, 2, 0).
  Vec3 out{std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
           std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
           std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z};
  return Bounds(c, out * 2.0f);
}

}  // namespace mr
