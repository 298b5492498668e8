/*
 * Builds meshes out of coloured primitives, keeps finished ones for reuse by key, and turns a
 * ground position into a repeatable pseudo-random number. Box and Flat both end in Add, which puts
 * the kit's frame in front of the part's own placement, so a frame moves the parts added under it
 * together.
 */
#include "game/content/shape_kit.h"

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

ShapeKit& ShapeKit::Flat(const Vec3& centre, float width, float depth, const Color& color, float yaw, int subMesh) {
  return Add(MeshPrimitives::Plane(1), centre, {width, 1, depth}, color, {0, yaw, 0}, subMesh);
}

MeshPtr ShapeKit::Cached(const std::string& key, const std::function<MeshPtr()>& make) {
  static std::map<std::string, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Runs only on a miss, so the key must name everything that changes the shape; two shapes under
  // one key would share the first mesh.
  MeshPtr mesh = make();
  cache[key] = mesh;
  return mesh;
}

float ArtHash(float x, float z, unsigned salt) {
  // Quantised so that positions a float rounding apart give the same value.
  auto qx = static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * 8.0f)));
  // For example 1.00 and 1.05 both become step 8.
  auto qz = static_cast<uint32_t>(static_cast<int32_t>(std::lround(z * 8.0f)));
  uint32_t h = qx * 0x8DA6B343u ^ qz * 0xD8163841u ^ (salt + 1) * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

}  // namespace mr
