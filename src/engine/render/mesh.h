// Triangle meshes: vertices with positions, normals, colours and uv, indices split into
// sub-meshes (one per material of a renderer), and bounds. Meshes are shared between
// renderers through std::shared_ptr; renderers that share a mesh and a material are drawn
// together in one instanced draw. Backends upload a mesh again when its Version() changes.
// Triangles wind clockwise when seen from their front (the left-handed convention).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"

namespace mr {

struct Vertex {
  Vec3 position;
  Vec3 normal{0, 1, 0};
  Color color = Color::White();
  float u = 0, v = 0;
};

/// A range of the index list drawn with one material.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  /// Unique for the program's run; the batching key of the mesh.
  uint32_t Serial() const { return serial; }
  /// Increases whenever vertices or indices change.
  uint64_t Version() const { return version; }

  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<uint32_t>& Indices() const { return indices; }
  const std::vector<SubMesh>& SubMeshes() const { return subMeshes; }
  /// Replaces the geometry with one sub-mesh covering every index; recomputes the bounds.
  void SetGeometry(std::vector<Vertex> vertexList, std::vector<uint32_t> indexList);
  /// Replaces the geometry with several sub-meshes; recomputes the bounds.
  void SetGeometry(std::vector<Vertex> vertexList, std::vector<uint32_t> indexList, std::vector<SubMesh> parts);
  /// Paints every vertex with one colour.
  void SetVertexColor(const Color& color);
  /// Lets go of the vertices and indices once a backend keeps its own copy; the bounds, the
  /// sub-meshes and the version stay.
  void ReleaseGeometry();

  size_t SubMeshCount() const { return subMeshes.size(); }
  uint32_t TriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
  /// Triangles of one sub-mesh; 0 for an index out of range.
  uint32_t TriangleCount(size_t subMesh) const;
  /// Local-space bounds of the vertices.
  const Bounds& GetBounds() const { return bounds; }
  void RecalculateBounds();
  /// The longest side of any triangle's box (local units): how much a value worked out at one
  /// corner can be off across a triangle.
  float LargestTriangle() const;

 private:
  std::string name;
  uint32_t serial;
  uint64_t version = 1;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  Bounds bounds;
  mutable float largestTriangle = -1;  // worked out on first use
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Builds one mesh from several placed, coloured parts, each part in a chosen sub-mesh: a
/// car body of boxes and wedges becomes one mesh (one draw per car instead of one per part).
class MeshBuilder {
 public:
  /// Appends every triangle of `part`, moved by `placement`, painted with `color` (multiplied
  /// with the part's vertex colours), into sub-mesh `subMesh` (created on first use).
  MeshBuilder& Add(const Mesh& part, const Mat4& placement = Mat4::Identity(), const Color& color = Color::White(),
                   int subMesh = 0);
  MeshPtr Build(const std::string& name) const;

 private:
  struct Part {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
  };
  std::vector<Part> parts;  // one per sub-mesh
};

}  // namespace mr
