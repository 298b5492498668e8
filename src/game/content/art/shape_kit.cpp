#include "game/content/art/shape_kit.h"

#include <cmath>
#include <cstdint>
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
