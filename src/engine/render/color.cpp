/*
 * Compares colours with a small tolerance to absorb rounding, and mixes two of them without
 * overshooting either end.
 */
#include "engine/render/color.h"

#include <cmath>

namespace mr {

bool Color::operator==(const Color& o) const {
  return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
         std::fabs(a - o.a) < 1e-5f;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return from + (to - from) * t;
}

}  // namespace mr
