#include "engine/render/gl/gl_mesh_cache.h"

#include <cstddef>

#include "engine/render/mesh.h"

namespace mr {

GlMeshCache::~GlMeshCache() {
  for (auto& [serial, entry] : entries)
    Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
  if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
  if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
  entry = Entry{};
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  if (!entry.vao) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  const auto& vertices = mesh.Vertices();
  const auto& indices = mesh.Indices();
  entry.version = mesh.Version();
  entry.empty = vertices.empty() || indices.empty();
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, u)));
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(INSTANCE_ATTRIBUTE + i);
    glVertexAttribDivisor(INSTANCE_ATTRIBUTE + i, 1);
  }
}

bool GlMeshCache::Bind(const Mesh& mesh, long frame) {
  Entry& entry = entries[mesh.Serial()];
  if (!entry.vao || entry.version != mesh.Version()) Upload(mesh, entry);
  entry.lastUsed = frame;
  if (entry.empty) return false;
  glBindVertexArray(entry.vao);
  return true;
}

void GlMeshCache::Evict(long oldestFrame) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.lastUsed < oldestFrame) {
      Free(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mr
