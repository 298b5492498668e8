/*
 * Turns a combined view-projection matrix into six inward-facing planes and tests boxes against
 * them. A plane is the matrix's last row plus or minus one of the first three.
 */
#include "engine/render/frustum.h"

#include <cmath>
#include <initializer_list>

namespace mr {

Frustum Frustum::Of(const Mat4& m) {
  Frustum f;
  float rows[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c)
      rows[r][c] = m(r, c);
  }
  int k = 0;
  for (int r = 0; r < 3; ++r) {
    for (float sign : {1.0f, -1.0f}) {
      Plane p{rows[3][0] + sign * rows[r][0], rows[3][1] + sign * rows[r][1], rows[3][2] + sign * rows[r][2],
              rows[3][3] + sign * rows[r][3]};
      float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      // Unit normals make d a true distance. A plane with almost no normal stays undivided, which
      // avoids dividing by zero.
      if (len > 1e-12f) p = {p.a / len, p.b / len, p.c / len, p.d / len};
      f.planes[k++] = p;
    }
  }
  return f;
}

bool Frustum::Sees(const Bounds& box) const {
  Vec3 c = box.center, e = box.Extents();
  for (const Plane& p : planes) {
    // Distance of the box's most inward corner: the box is out when even that is behind.
    float r = e.x * std::fabs(p.a) + e.y * std::fabs(p.b) + e.z * std::fabs(p.c);
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d + r < 0) return false;
  }
  return true;
}

}  // namespace mr
