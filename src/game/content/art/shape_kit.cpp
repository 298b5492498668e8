#include "game/content/art/shape_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "engine/render/mesh_primitives.h"

namespace mr {

ShapeKit& ShapeKit::Add(const MeshPtr& primitive, const Vec3& centre, const Vec3& size, const Color& color,
                        const Vec3& euler, int subMesh) {
  builder.Add(*primitive, frame * Mat4::TRS(centre, Quat::Euler(euler), size), color, subMesh);
  return *this;
}

ShapeKit& ShapeKit::Box(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler, int subMesh) {
  return Add(MeshPrimitives::Box(), centre, size, color, euler, subMesh);
}

ShapeKit& ShapeKit::Block(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler, int subMesh) {
  static const MeshPtr block = BoxWithout({Vec3::Down()});
  return Add(block, centre, size, color, euler, subMesh);
}

ShapeKit& ShapeKit::Plate(const Vec3& centre, const Vec3& size, const Color& color, const Vec3& euler, int subMesh) {
  static const MeshPtr plate = BoxWithout({Vec3::Down(), Vec3::Back()});
  return Add(plate, centre, size, color, euler, subMesh);
}

namespace {

// The triangles of a mesh that pass a test, as a new mesh.
MeshPtr Filtered(const Mesh& source, const std::string& name,
                 const std::function<bool(const Vertex&, const Vertex&, const Vertex&)>& keep) {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  const auto& v = source.Vertices();
  const auto& idx = source.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    if (!keep(a, b, c)) continue;
    for (const Vertex* p : {&a, &b, &c}) {
      indices.push_back(static_cast<uint32_t>(vertices.size()));
      vertices.push_back(*p);
    }
  }
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetGeometry(std::move(vertices), std::move(indices));
  return mesh;
}

}  // namespace

MeshPtr ShapeKit::BoxWithout(const std::vector<Vec3>& hiddenFaces) {
  return Filtered(*MeshPrimitives::Box(), "OpenBox", [&](const Vertex& a, const Vertex&, const Vertex&) {
    for (const Vec3& n : hiddenFaces) {
      if (Vec3::Dot(a.normal, n) > 0.99f) return false;
    }
    return true;
  });
}

MeshPtr ShapeKit::FrustumSides(int segments, float topScale) {
  return Cached("FrustumSides/" + std::to_string(segments) + "/" + std::to_string(std::lround(topScale * 10000)), [&] {
    return Filtered(*MeshPrimitives::Frustum(segments, topScale), "FrustumSides",
                    [](const Vertex& a, const Vertex&, const Vertex&) { return std::fabs(a.normal.y) < 0.99f; });
  });
}

std::vector<Vec3> ShapeKit::FrustumOutline(int segments, float topScale, float y, const Vec3& centre, const Vec3& size,
                                           const Vec3& euler) {
  // The frustum's corners, as the primitive makes them, shrunk towards the top by the taper.
  Mat4 place = Mat4::TRS(centre, Quat::Euler(euler), size);
  float scale = 1 + (topScale - 1) * (y + 0.5f);
  std::vector<Vec3> outline;
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back(place.MultiplyPoint({0.5f * std::sin(angle) * scale, y, 0.5f * std::cos(angle) * scale}));
  }
  return outline;
}

namespace {

// Twice the signed area of a polygon seen from above (x across, z up the page).
float SignedArea2(const std::vector<Vec3>& poly) {
  float sum = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec3 &p = poly[i], &q = poly[(i + 1) % poly.size()];
    sum += p.x * q.z - q.x * p.z;
  }
  return sum;
}

// The part of a convex polygon where keep(point) >= 0, keep being linear across it.
std::vector<Vec3> Clip(const std::vector<Vec3>& poly, const std::function<float(const Vec3&)>& keep) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec3 &p = poly[i], &q = poly[(i + 1) % poly.size()];
    float kp = keep(p), kq = keep(q);
    if (kp >= 0) out.push_back(p);
    if ((kp >= 0) != (kq >= 0)) out.push_back(Vec3::Lerp(p, q, kp / (kp - kq)));
  }
  return out;
}

// A convex polygon grown by `by` round its centre.
std::vector<Vec3> Grown(std::vector<Vec3> poly, float by) {
  Vec3 c{};
  for (const Vec3& p : poly)
    c += p;
  c = c / static_cast<float>(poly.size());
  for (Vec3& p : poly) {
    Vec3 out{p.x - c.x, 0, p.z - c.z};
    float length = out.Magnitude();
    if (length > 1e-6f) p += out * (by / length);
  }
  return poly;
}

// Appends the convex parts of poly outside foot to out, each reaching `reach` in under it.
void Subtract(std::vector<Vec3> poly, const std::vector<Vec3>& foot, float reach, std::vector<std::vector<Vec3>>& out) {
  // A foot clear of the polygon leaves it whole (its edges' lines would still cut it up).
  auto box = [](const std::vector<Vec3>& points, float& x0, float& x1, float& z0, float& z1) {
    x0 = z0 = std::numeric_limits<float>::max();
    x1 = z1 = std::numeric_limits<float>::lowest();
    for (const Vec3& p : points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
  };
  float px0, px1, pz0, pz1, fx0, fx1, fz0, fz1;
  box(poly, px0, px1, pz0, pz1);
  box(foot, fx0, fx1, fz0, fz1);
  if (fx0 >= px1 || fx1 <= px0 || fz0 >= pz1 || fz1 <= pz0) {
    out.push_back(std::move(poly));
    return;
  }
  float turn = SignedArea2(foot) < 0 ? -1.0f : 1.0f;
  for (size_t i = 0; i < foot.size() && poly.size() >= 3; ++i) {
    const Vec3 &a = foot[i], &b = foot[(i + 1) % foot.size()];
    float length = std::hypot(b.x - a.x, b.z - a.z);
    if (length < 1e-6f) continue;
    // Inside the foot along this edge: positive; the distance from the edge's line.
    auto inside = [&](const Vec3& p) {
      return turn * ((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) / length;
    };
    // What lies outside this edge shows; the rest goes on to the next edge.
    std::vector<Vec3> shown = Clip(poly, [&](const Vec3& p) { return reach - inside(p); });
    if (shown.size() >= 3 && std::fabs(SignedArea2(shown)) > 1e-8f) out.push_back(std::move(shown));
    poly = Clip(poly, inside);
  }
}

}  // namespace

ShapeKit& ShapeKit::Ledge(const std::vector<Vec3>& top, const std::vector<std::vector<Vec3>>& feet, const Color& color,
                          float tuck, int subMesh) {
  if (top.size() < 3) return *this;
  // A hair in the art's units (a lot is a few): far under a pixel, but more than the rounding
  // that would open cracks where a part's corner sits on another part's edge.
  const float HAIR = 0.0003f;
  std::vector<std::vector<Vec3>> parts{Grown(top, HAIR)};
  for (const std::vector<Vec3>& foot : feet) {
    if (foot.size() < 3) continue;
    std::vector<std::vector<Vec3>> rest;
    for (const std::vector<Vec3>& part : parts)
      Subtract(part, foot, HAIR + tuck, rest);
    parts = std::move(rest);
  }
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  for (const std::vector<Vec3>& poly : parts) {
    if (poly.size() < 3 || std::fabs(SignedArea2(poly)) < 1e-8f) continue;
    auto base = static_cast<uint32_t>(vertices.size());
    for (const Vec3& p : poly)
      vertices.push_back(Vertex{p, Vec3::Up()});
    bool flip = SignedArea2(poly) > 0;  // in this order the face would turn down
    for (uint32_t k = 1; k + 1 < poly.size(); ++k) {
      if (flip) {
        indices.insert(indices.end(), {base, base + k + 1, base + k});
      } else {
        indices.insert(indices.end(), {base, base + k, base + k + 1});
      }
    }
  }
  if (indices.empty()) return *this;
  Mesh ledge("Ledge");
  ledge.SetGeometry(std::move(vertices), std::move(indices));
  builder.Add(ledge, frame, color, subMesh);
  return *this;
}

std::vector<Vec3> ShapeKit::Rectangle(float x0, float z0, float x1, float z1, float y) {
  return {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
}

MeshPtr ShapeKit::Dome(int segments) {
  return Cached("Dome/" + std::to_string(segments), [segments] {
    return Filtered(*MeshPrimitives::Sphere(segments), "Dome", [](const Vertex& a, const Vertex& b, const Vertex& c) {
      return (a.position.y + b.position.y + c.position.y) / 3 > -1e-4f;
    });
  });
}

ShapeKit& ShapeKit::RectFrustum(const Vec3& centre, const Vec3& size, float topScale, const Color& color, float yaw,
                                int subMesh) {
  // The four-sided frustum's corners lie on the axes; a quarter of a right angle and a stretch
  // of the square root of two put its sides on them instead, before the requested size.
  Mat4 square = Mat4::TRS({}, Quat::Euler(0, 45, 0), {1.41421356f, 1, 1.41421356f});
  builder.Add(*MeshPrimitives::Frustum(4, topScale), frame * Mat4::TRS(centre, Quat::Euler(0, yaw, 0), size) * square,
              color, subMesh);
  return *this;
}

ShapeKit& ShapeKit::Segment(const MeshPtr& primitive, const Vec3& from, const Vec3& to, float thickness,
                            const Color& color, int subMesh) {
  Vec3 axis = to - from;
  float length = axis.Magnitude();
  if (length < 1e-5f) return *this;
  Vec3 up = axis / length;
  // Any direction across the segment serves as the forward of the rotation whose up is the axis.
  Vec3 across = Vec3::Cross(std::fabs(up.y) < 0.9f ? Vec3::Up() : Vec3::Right(), up).Normalized();
  Quat rotation = Quat::LookRotation(across, up);
  builder.Add(*primitive, frame * Mat4::TRS((from + to) * 0.5f, rotation, {thickness, length, thickness}), color,
              subMesh);
  return *this;
}

ShapeKit& ShapeKit::Decal(const Vec3& centre, float width, float height, const Color& color, int subMesh) {
  // The unit quad faces -z: half a turn shows it to a viewer in front of the wall.
  return Add(MeshPrimitives::Quad(), centre, {width, height, 1}, color, {0, 180, 0}, subMesh);
}

ShapeKit& ShapeKit::Flat(const Vec3& centre, float width, float depth, const Color& color, float yaw, int subMesh) {
  return Add(MeshPrimitives::Plane(1), centre, {width, 1, depth}, color, {0, yaw, 0}, subMesh);
}

MeshPtr ShapeKit::Cached(const std::string& key, const std::function<MeshPtr()>& make) {
  static std::map<std::string, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MeshPtr mesh = make();
  cache[key] = mesh;
  return mesh;
}

float ArtHash(float x, float z, unsigned salt) {
  // Quantised so that positions a float rounding apart give the same value.
  auto qx = static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * 8.0f)));
  auto qz = static_cast<uint32_t>(static_cast<int32_t>(std::lround(z * 8.0f)));
  uint32_t h = qx * 0x8DA6B343u ^ qz * 0xD8163841u ^ (salt + 1) * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

}  // namespace mr
