/*
 * Builds the basic solids and flat shapes, centred on the origin and one unit across, and shares
 * them through a cache. A shape method first clamps its parameters, then asks Cached for a mesh
 * under a key made from them; on a miss, its lambda feeds convex faces to a FaceList. The FaceList
 * orders the corners, works out winding, normals and uv, and makes the mesh. Because callers with
 * equal parameters get the same mesh object, a change made through one pointer shows for all of
 * them.
 */
#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace mr {
namespace {

// Collects flat-shaded convex faces: each face gets its own vertices with the face normal.
class FaceList {
 public:
  /// Adds a convex polygon; its points may come in any order. `outward` points away from the
  /// solid on this face's side.
  void AddConvex(std::vector<Vec3> points, const Vec3& outward) {
    if (points.size() < 3) return;
    // The average of the corners lies inside a convex polygon, so it can serve as the pivot for
    // sorting them by angle.
    Vec3 c{};
    for (const Vec3& p : points) c += p;
    c = c / static_cast<float>(points.size());
    Vec3 n = outward.Normalized();
    // Vectors a and b span the plane of the face. Right replaces Up for nearly vertical normals,
    // where the cross product with Up would shrink towards zero.
    Vec3 a = Vec3::Cross(std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right(), n).Normalized();
    Vec3 b = Vec3::Cross(n, a);
    // Around an inner point of a convex polygon, the order by angle is the order along its
    // outline.
    std::sort(points.begin(), points.end(), [&](const Vec3& p, const Vec3& q) {
      return std::atan2(Vec3::Dot(p - c, b), Vec3::Dot(p - c, a)) <
             std::atan2(Vec3::Dot(q - c, b), Vec3::Dot(q - c, a));
    });
    Vec3 normal = Vec3::Cross(points[1] - points[0], points[2] - points[0]);
    // The cross product must point outwards, which in the left-handed convention is clockwise seen
    // from the front.
    if (Vec3::Dot(normal, n) < 0) std::reverse(points.begin(), points.end());
    // Worked out again because reversing changes the first three points. The stored normal comes
    // from the corners, so `outward` only needs to point to the correct side.
    normal = Vec3::Cross(points[1] - points[0], points[2] - points[0]).Normalized();
    // A unit normal has square length 1; a value below 0.5 means the first three points gave no
    // usable direction.
    if (normal.SqrMagnitude() < 0.5f) normal = n;
    // Planar uv: the face seen from the front, right and up as in a viewer's picture.
    Vec3 up = std::fabs(normal.y) > 0.9f ? Vec3::Forward() : Vec3::Up();
    Vec3 right = Vec3::Cross(up, -normal).Normalized();
    up = Vec3::Cross(-normal, right);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const Vec3& p : points) {
      Vertex v;
      v.position = p;
      v.normal = normal;
      // Shifts -0.5..0.5 to 0..1, so a unit face shows the texture once. The uv follows the
      // position in the shape, not in the face.
      v.u = Vec3::Dot(p, right) + 0.5f;
      v.v = Vec3::Dot(p, up) + 0.5f;
      vertices.push_back(v);
    }
    // A fan from the first corner, valid because the face is convex: four corners give 0,1,2 and
    // 0,2,3.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
  }

  // Moves the lists out, so a FaceList is good for one Build.
  MeshPtr Build(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
  }

 private:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// The cache shares ownership, so a mesh lives at least until ClearCache even when no renderer uses
// it.
std::map<std::tuple<int, int, int>, MeshPtr>& Cache() {
  static std::map<std::tuple<int, int, int>, MeshPtr> cache;
  return cache;
}

// Runs `make` only on a miss. Each shape needs its own `kind`, or it would be handed the mesh of
// another shape; 0 to 8 are in use.
template <class F>
MeshPtr Cached(int kind, int a, int b, F&& make) {
  auto key = std::make_tuple(kind, a, b);
  auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  MeshPtr mesh = make();
  Cache()[key] = mesh;
  return mesh;
}

// Points on a circle of radius 0.5, from +z towards +x, without repeating the first. Four segments
// give z = 0.5, x = 0.5, z = -0.5, x = -0.5.
std::vector<Vec3> Ring(int segments, float y) {
  std::vector<Vec3> ring;
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back({0.5f * std::sin(angle), y, 0.5f * std::cos(angle)});
  }
  return ring;
}

}  // namespace

MeshPtr MeshPrimitives::Box() {
  return Cached(0, 0, 0, [] {
    FaceList faces;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
      for (float side : {-1.0f, 1.0f}) {
        Vec3 n = axes[axis] * side;
        // The modulo picks the two other axes: for axis 1 (up), u runs along z and v along x.
        Vec3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
        Vec3 c = n * 0.5f;
        faces.AddConvex({c - u - v, c - u + v, c + u + v, c + u - v}, n);
      }
    }
    return faces.Build("Box");
  });
}

MeshPtr MeshPrimitives::BevelledBox(float bevel) {
  // At 0.5 the flat faces would shrink to nothing; 0.49 still leaves them 0.02 wide.
  bevel = Clamp(bevel, 0.0f, 0.49f);
  if (bevel < 1e-4f) return Box();
  // Rounds to steps of 0.0001, so 0.05 gives 500. Bevels that round alike share the mesh built for
  // the first of them.
  int key = static_cast<int>(std::lround(bevel * 10000));
  return Cached(1, key, 0, [bevel] {
    FaceList faces;
    // h is the outer surface and k is where the flat part ends: a bevel of 0.1 gives k = 0.4.
    const float h = 0.5f, k = 0.5f - bevel;
    // The six faces, inset by the bevel.
    for (int axis = 0; axis < 3; ++axis) {
      for (float s : {-1.0f, 1.0f}) {
        std::vector<Vec3> pts;
        // These loops do not walk around the outline; AddConvex puts the corners in order.
        for (float a : {-k, k}) {
          for (float b : {-k, k}) {
            float c[3];
            c[axis] = s * h;
            c[(axis + 1) % 3] = a;
            c[(axis + 2) % 3] = b;
            pts.push_back({c[0], c[1], c[2]});
          }
        }
        float n[3] = {0, 0, 0};
        n[axis] = s;
        faces.AddConvex(pts, {n[0], n[1], n[2]});
      }
    }
    // Twelve edge strips: along `axis`, between the faces of the two other axes.
    for (int axis = 0; axis < 3; ++axis) {
      int p = (axis + 1) % 3, q = (axis + 2) % 3;
      for (float sp : {-1.0f, 1.0f}) {
        for (float sq : {-1.0f, 1.0f}) {
          std::vector<Vec3> pts;
          for (float along : {-k, k}) {
            float c1[3], c2[3];
            // c1 lies on the rim of the face across p, and c2 on the rim of the face across q.
            // Using the same h and k as the faces leaves no gap between them.
            c1[axis] = c2[axis] = along;
            c1[p] = sp * h;
            c1[q] = sq * k;
            c2[p] = sp * k;
            c2[q] = sq * h;
            pts.push_back({c1[0], c1[1], c1[2]});
            pts.push_back({c2[0], c2[1], c2[2]});
          }
          float n[3];
          n[axis] = 0;
          n[p] = sp;
          n[q] = sq;
          faces.AddConvex(pts, {n[0], n[1], n[2]});
        }
      }
    }
    // Eight corner triangles.
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
          // One corner from each of the three faces that meet here, matching the ends of the edge
          // strips.
          faces.AddConvex({{sx * h, sy * k, sz * k}, {sx * k, sy * h, sz * k}, {sx * k, sy * k, sz * h}}, {sx, sy, sz});
        }
      }
    }
    return faces.Build("BevelledBox");
  });
}

MeshPtr MeshPrimitives::Cylinder(int segments) {
  // Clamped before the key is made, so requests for 2 and 3 segments share one mesh.
  segments = std::clamp(segments, 3, 64);
  return Cached(2, segments, 0, [segments] {
    FaceList faces;
    std::vector<Vec3> bottom = Ring(segments, -0.5f), top = Ring(segments, 0.5f);
    for (int i = 0; i < segments; ++i) {
      int j = (i + 1) % segments;
      Vec3 mid = (bottom[i] + bottom[j]) * 0.5f;
      // The middle of the bottom edge, taken without its height, points straight out from the
      // axis.
      faces.AddConvex({bottom[i], bottom[j], top[j], top[i]}, {mid.x, 0, mid.z});
    }
    faces.AddConvex(top, Vec3::Up());
    faces.AddConvex(bottom, Vec3::Down());
    return faces.Build("Cylinder");
  });
}

MeshPtr MeshPrimitives::Frustum(int segments, float topScale) {
  segments = std::clamp(segments, 3, 64);
  topScale = Clamp(topScale, 0.0f, 1.0f);
  // Without a visible taper the cylinder serves, under its own cache key.
  if (topScale > 1 - 1e-4f) return Cylinder(segments);
  int key = static_cast<int>(std::lround(topScale * 10000));
  return Cached(8, segments, key, [segments, topScale] {
    FaceList faces;
    std::vector<Vec3> bottom = Ring(segments, -0.5f), top = Ring(segments, 0.5f);
    for (Vec3& p : top) p = {p.x * topScale, p.y, p.z * topScale};
    // At this size the top corners practically meet, so the sides become triangles up to a single
    // tip and the top cap is left out.
    bool cone = topScale < 1e-4f;
    // The side's outward normal leans up by the slope of the taper.
    float lean = 0.5f * (1 - topScale);
    for (int i = 0; i < segments; ++i) {
      int j = (i + 1) % segments;
      Vec3 mid = (bottom[i] + bottom[j]) * 0.5f;
      // With topScale 0.5 the upward part is half the horizontal length. It only guides AddConvex,
      // which takes the final normal from the corners.
      Vec3 outward{mid.x, lean * 2 * Vec3(mid.x, 0, mid.z).Magnitude(), mid.z};
      if (cone) {
        faces.AddConvex({bottom[i], bottom[j], Vec3(0, 0.5f, 0)}, outward);
      } else {
        faces.AddConvex({bottom[i], bottom[j], top[j], top[i]}, outward);
      }
    }
    if (!cone) faces.AddConvex(top, Vec3::Up());
    faces.AddConvex(bottom, Vec3::Down());
    return faces.Build(cone ? "Cone" : "Frustum");
  });
}

MeshPtr MeshPrimitives::Plane(int divisions) {
  divisions = std::clamp(divisions, 1, 256);
  // Squares do not share vertices, so the cost grows with the square of the divisions: 256 makes
  // 65536 squares and 262144 vertices.
  return Cached(3, divisions, 0, [divisions] {
    FaceList faces;
    float step = 1.0f / static_cast<float>(divisions);
    for (int i = 0; i < divisions; ++i) {
      for (int j = 0; j < divisions; ++j) {
        float x0 = -0.5f + step * static_cast<float>(i), z0 = -0.5f + step * static_cast<float>(j);
        faces.AddConvex({{x0, 0, z0}, {x0 + step, 0, z0}, {x0 + step, 0, z0 + step}, {x0, 0, z0 + step}}, Vec3::Up());
      }
    }
    return faces.Build("Plane");
  });
}

MeshPtr MeshPrimitives::Quad() {
  return Cached(4, 0, 0, [] {
    FaceList faces;
    // One-sided: the front looks towards -z, and no triangles are made for the other side.
    faces.AddConvex({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, Vec3::Back());
    return faces.Build("Quad");
  });
}

MeshPtr MeshPrimitives::Wedge() {
  return Cached(5, 0, 0, [] {
    FaceList faces;
    const float h = 0.5f;
    // The top has corners only at the back (-z); the slope falls from there to the bottom front
    // edge, which makes the side faces triangles.
    Vec3 bbl{-h, -h, -h}, bbr{h, -h, -h}, bfl{-h, -h, h}, bfr{h, -h, h}, tbl{-h, h, -h}, tbr{h, h, -h};
    faces.AddConvex({bbl, bbr, bfr, bfl}, Vec3::Down());
    faces.AddConvex({bbl, bbr, tbr, tbl}, Vec3::Back());
    faces.AddConvex({tbl, tbr, bfr, bfl}, Vec3(0, 1, 1));
    faces.AddConvex({bbl, tbl, bfl}, Vec3::Left());
    faces.AddConvex({bbr, tbr, bfr}, Vec3::Right());
    return faces.Build("Wedge");
  });
}

// Lies in the xy plane and faces -z like Quad. The rim is one polygon, so it becomes segments - 2
// triangles without a centre vertex.
MeshPtr MeshPrimitives::Disc(int segments) {
  segments = std::clamp(segments, 3, 128);
  return Cached(6, segments, 0, [segments] {
    FaceList faces;
    std::vector<Vec3> ring;
    for (int i = 0; i < segments; ++i) {
      float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
      ring.push_back({0.5f * std::cos(angle), 0.5f * std::sin(angle), 0});
    }
    faces.AddConvex(ring, Vec3::Back());
    return faces.Build("Disc");
  });
}

MeshPtr MeshPrimitives::Sphere(int segments) {
  segments = std::clamp(segments, 4, 48);
  return Cached(7, segments, 0, [segments] {
    FaceList faces;
    // Half as many rings as segments keeps the angle steps about equal: 48 segments give 24 rings,
    // both 7.5 degrees.
    int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int seg) {
      // Ring 0 is the bottom pole at -90 degrees and the last ring the top pole at +90.
      float lat = PI * static_cast<float>(ring) / static_cast<float>(rings) - PI / 2;
      float lon = 2 * PI * static_cast<float>(seg) / static_cast<float>(segments);
      return Vec3{0.5f * std::cos(lat) * std::sin(lon), 0.5f * std::sin(lat), 0.5f * std::cos(lat) * std::cos(lon)};
    };
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        std::vector<Vec3> pts;
        Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
        pts.push_back(a);
        // At the bottom pole a and b coincide, and at the top pole c and d do. Leaving one out
        // gives a clean triangle instead of a doubled corner.
        if (r != 0) pts.push_back(b);
        pts.push_back(c);
        if (r != rings - 1) pts.push_back(d);
        // The sphere is centred on the origin, so the sum of the corners already points outwards;
        // AddConvex normalises it.
        Vec3 centre{};
        for (const Vec3& p : pts) centre += p;
        faces.AddConvex(pts, centre);
      }
    }
    return faces.Build("Sphere");
  });
}

// Meshes still held elsewhere live on. A later request builds a new mesh with a new serial, which
// does not batch with the old one.
void MeshPrimitives::ClearCache() { Cache().clear(); }

}  // namespace mr
