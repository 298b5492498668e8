/*
 * Stores triangle geometry and merges placed parts into a single mesh. MeshBuilder collects
 * vertices and indices per sub-mesh, then Build joins them and hands them to Mesh::SetGeometry,
 * which trims ranges, raises the version and refreshes the bounds. The largest triangle size is
 * worked out on demand and kept until the geometry is replaced.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace mr {
namespace {
uint32_t nextMeshSerial = 1;
}

Mesh::Mesh(std::string name_) : name(std::move(name_)), serial(nextMeshSerial++) {}

void Mesh::SetGeometry(std::vector<Vertex> vertexList, std::vector<uint32_t> indexList) {
  // The count must be read before indexList is moved from.
  uint32_t count = static_cast<uint32_t>(indexList.size());
  SetGeometry(std::move(vertexList), std::move(indexList), {SubMesh{0, count}});
}

void Mesh::SetGeometry(std::vector<Vertex> vertexList, std::vector<uint32_t> indexList, std::vector<SubMesh> parts) {
  vertices = std::move(vertexList);
  indices = std::move(indexList);
  // Indices past the vertex list would read outside the buffers of a backend: drop such triangles.
  const uint32_t limit = static_cast<uint32_t>(vertices.size());
  for (SubMesh& part : parts) {
    // Trims each range to the index list and to whole triangles. With 10 indices, a part starting
    // at 6 with count 5 ends at 10, and its 4 remaining indices become 3.
    uint32_t end = std::min<uint32_t>(part.indexStart + part.indexCount, static_cast<uint32_t>(indices.size()));
    part.indexStart = std::min<uint32_t>(part.indexStart, end);
    part.indexCount = (end - part.indexStart) / 3 * 3;
  }
  // An index out of range is pointed at vertex 0, which keeps the index count and the sub-mesh
  // ranges as they are.
  for (uint32_t& i : indices) {
    if (i >= limit) i = 0;
  }
  subMeshes = std::move(parts);
  ++version;
  // A negative value marks the cached size as stale.
  largestTriangle = -1;
  RecalculateBounds();
}

// Positions do not move, so bounds and the largest triangle stay valid; only the version has to
// rise.
void Mesh::SetVertexColor(const Color& color) {
  for (Vertex& v : vertices)
    v.color = color;
  ++version;
}

void Mesh::ReleaseGeometry() {
  // Must run before the lists go, since the size cannot be worked out afterwards. The version is
  // left alone so that backends do not upload an empty mesh.
  largestTriangle = LargestTriangle();
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<Vertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
}

uint32_t Mesh::TriangleCount(size_t subMesh) const {
  return subMesh < subMeshes.size() ? subMeshes[subMesh].indexCount / 3 : 0;
}

// Measures along the axes, not along the edges: a triangle (0,0,0), (3,0,0), (0,4,0) gives 4, not
// its edge of 5. The const method writes the mutable cache.
float Mesh::LargestTriangle() const {
  if (largestTriangle >= 0) return largestTriangle;
  float largest = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = vertices[indices[i]].position;
    const Vec3& b = vertices[indices[i + 1]].position;
    const Vec3& c = vertices[indices[i + 2]].position;
    Vec3 lo{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
    Vec3 hi{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
    largest = std::max({largest, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  }
  largestTriangle = largest;
  return largest;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from it.
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Mat4& placement, const Color& color, int subMesh) {
  if (subMesh < 0) subMesh = 0;
  // Skipped numbers become empty sub-meshes, so the later ones keep their place in the material
  // order. The reference below is taken after the resize, which may move the parts.
  if (parts.size() <= static_cast<size_t>(subMesh)) parts.resize(static_cast<size_t>(subMesh) + 1);
  Part& target = parts[static_cast<size_t>(subMesh)];
  // Normals go through the inverse transpose so that non-uniform scales keep them perpendicular.
  Mat4 normalMatrix = placement.InverseAffine();
  uint32_t base = static_cast<uint32_t>(target.vertices.size());
  for (const Vertex& v : part.Vertices()) {
    Vertex out = v;
    out.position = placement.MultiplyPoint(v.position);
    const float* n = normalMatrix.m;
    // Reading n[0], n[1], n[2] as a row does the transposing. A scale of (2,1,1) turns the normal
    // (1,1,0) into (0.5,1,0) before it is normalised.
    Vec3 normal{n[0] * v.normal.x + n[1] * v.normal.y + n[2] * v.normal.z,
                n[4] * v.normal.x + n[5] * v.normal.y + n[6] * v.normal.z,
                n[8] * v.normal.x + n[9] * v.normal.y + n[10] * v.normal.z};
    out.normal = normal.Normalized();
    out.color = v.color * color;
    target.vertices.push_back(out);
  }
  // A mirroring placement turns the triangles inside out: keep them facing outwards.
  const float* m = placement.m;
  // Determinant of the 3x3 part; it is negative for a mirror such as scale (-1,1,1), and then
  // corners 0,1,2 are stored as 0,2,1.
  float det =
      m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
  const auto& idx = part.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (det < 0) {
      target.indices.insert(target.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
    } else {
      target.indices.insert(target.indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
    }
  }
  return *this;
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  for (const Part& part : parts) {
    // Indices of a part count from its own first vertex. If the first part has 4 vertices, index 0
    // of the second becomes 4.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    SubMesh sub{static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(part.indices.size())};
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    for (uint32_t i : part.indices)
      indices.push_back(base + i);
    subMeshes.push_back(sub);
  }
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(subMeshes));
  return mesh;
}

}  // namespace mr
