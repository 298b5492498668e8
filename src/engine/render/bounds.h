// An axis-aligned box given by its centre and full size: mesh bounds, renderer bounds in
// world space, and the measured extent of UI objects.
#pragma once

#include "engine/core/math.h"

namespace mr {

struct Bounds {
  Vec3 center{};
  Vec3 size{};

  constexpr Bounds() = default;
  constexpr Bounds(const Vec3& center_, const Vec3& size_) : center(center_), size(size_) {}
  static Bounds FromMinMax(const Vec3& min, const Vec3& max);

  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - Extents(); }
  Vec3 Max() const { return center + Extents(); }
  /// Grows the box to hold the point.
  void Encapsulate(const Vec3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const Vec3& point) const;
  /// The axis-aligned box around this box transformed by an affine matrix.
  Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace mr
