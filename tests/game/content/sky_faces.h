// Test support: the faces of a mesh that a view from straight above meets, and how many of them
// lie over a point of the ground plane (a hidden layer counts once more, a hole none).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace mr {

/// The faces turned to the sky above a height (the mesh's vertices scaled by `scale`).
struct SkyFaces {
  struct Face {
    Vec3 a, b, c;
  };
  std::vector<Face> faces;

  SkyFaces(const Mesh& mesh, const Vec3& scale, float above) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Face f{Vec3::Scale(v[idx[i]].position, scale), Vec3::Scale(v[idx[i + 1]].position, scale),
             Vec3::Scale(v[idx[i + 2]].position, scale)};
      float facing = v[idx[i]].normal.y + v[idx[i + 1]].normal.y + v[idx[i + 2]].normal.y;
      if (facing < 1.5f || Vec3::Cross(f.b - f.a, f.c - f.a).Magnitude() < 1e-6f) continue;
      if (std::min({f.a.y, f.b.y, f.c.y}) > above) faces.push_back(f);
    }
  }
  int Over(float x, float z) const {
    int n = 0;
    for (const Face& f : faces) {
      auto side = [&](const Vec3& p, const Vec3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
      float s1 = side(f.a, f.b), s2 = side(f.b, f.c), s3 = side(f.c, f.a);
      n += ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) ? 1 : 0;
    }
    return n;
  }
};

}  // namespace mr
