// GPU copies of meshes for the GL backend: one vertex array per mesh, uploaded on first use and
// again when the mesh's version changes. Entries that no frame has drawn for a while are freed
// (a mesh's serial never returns once the mesh is gone). Private to the GL backend.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace mr {

class Mesh;

class GlMeshCache {
 public:
  /// Vertex attributes 4 to 7 are the columns of the per-instance world matrix, 8 its colour
  /// and 9 its emission. The vertices are kept compact: normals as 10-bit signed fractions,
  /// colours as bytes, texture coordinates as half floats.
  static constexpr GLuint INSTANCE_ATTRIBUTE = 4;

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  /// Binds the mesh's vertex array (uploading it if needed); false for a mesh without
  /// vertices. A mesh without indices is drawn with indices bound after this.
  bool Bind(const Mesh& mesh, long frame);
  /// Whether the mesh as it is now is uploaded.
  bool Holds(const Mesh& mesh) const;
  /// Frees entries unused since before `oldestFrame`.
  void Evict(long oldestFrame);
  size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    uint64_t version = 0;
    long lastUsed = 0;
    bool empty = true;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);
  std::unordered_map<uint32_t, Entry> entries;
};

}  // namespace mr
