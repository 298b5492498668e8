/*
 * Keeps packed copies of meshes in GL buffers, keyed by mesh serial. Bind uploads when there is no
 * copy or its version is out of date, and stamps the entry with the frame; Evict frees entries by
 * that stamp. Calls that upload, bind or free, the destructor included, need the GL context to be
 * current.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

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
  // Zeroed names make a second Free harmless and tell Upload to create new objects.
  entry = Entry{};
}

namespace {

/// A vertex as the GPU reads it.
struct GlVertex {
  // The fields add up to 24 bytes: 12 for the position and 4 for each of the others.
  float position[3];
  uint32_t normal;   // x, y, z in 10 bits each, signed fractions
  uint8_t color[4];  // fractions of 255
  uint16_t uv[2];    // half floats
};

// Rounded by adding a half and truncating (the values are clamped first): lround is a call.
uint32_t Signed10(float v) {
  float x = std::clamp(v, -1.0f, 1.0f) * 511.0f;
  auto q = static_cast<int32_t>(x + (x >= 0 ? 0.5f : -0.5f));
  // The mask keeps the low ten bits of the two's complement: -1 becomes -511 and is stored as 513.
  return static_cast<uint32_t>(q) & 0x3FFu;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint16_t Half(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  uint32_t sign = (bits >> 16) & 0x8000u;
  // Moves the exponent from a bias of 127 to one of 15, so 1.0 gets 15 and packs to 0x3C00.
  int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127 + 15;
  uint32_t mantissa = bits & 0x7FFFFFu;
  if (exponent <= 0) return static_cast<uint16_t>(sign);             // too small: zero
  if (exponent >= 31) return static_cast<uint16_t>(sign | 0x7BFFu);  // too large: the largest
  uint32_t half = sign | static_cast<uint32_t>(exponent) << 10 | mantissa >> 13;
  // Looks at the highest dropped bit. A carry may run into the exponent, as it should: 1.99999
  // goes from 0x3FFF to 0x4000, which is 2.
  if (mantissa & 0x1000u) ++half;  // round to nearest
  return static_cast<uint16_t>(half);
}

}  // namespace

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  // A changed mesh reuses its objects and only has their contents replaced.
  if (!entry.vao) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  const auto& vertices = mesh.Vertices();
  const auto& indices = mesh.Indices();
  entry.version = mesh.Version();
  entry.empty = vertices.empty();
  // Bound first, because the vertex array records the index buffer and the attribute layout set
  // below.
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  // Reserves the full size without data; the slices below fill it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), nullptr, GL_STATIC_DRAW);
  // Packed a slice at a time: a merged town is hundreds of thousands of vertices.
  std::vector<GlVertex> packed;
  const size_t SLICE = 4096;
  for (size_t start = 0; start < vertices.size(); start += SLICE) {
    size_t end = std::min(vertices.size(), start + SLICE);
    packed.resize(end - start);
    for (size_t i = start; i < end; ++i) {
      const Vertex& v = vertices[i];
      GlVertex& g = packed[i - start];
      g.position[0] = v.position.x;
      g.position[1] = v.position.y;
      g.position[2] = v.position.z;
      g.normal = Signed10(v.normal.x) | Signed10(v.normal.y) << 10 | Signed10(v.normal.z) << 20;
      g.color[0] = Byte(v.color.r);
      g.color[1] = Byte(v.color.g);
      g.color[2] = Byte(v.color.b);
      g.color[3] = Byte(v.color.a);
      g.uv[0] = Half(v.u);
      g.uv[1] = Half(v.v);
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start * sizeof(GlVertex)),
                    static_cast<GLsizeiptr>(packed.size() * sizeof(GlVertex)), packed.data());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  if (!indices.empty()) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  const GLsizei stride = sizeof(GlVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(GlVertex, position)));
  glEnableVertexAttribArray(1);
  // This packed format must be declared with four components. The top two bits are left zero.
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, offset(offsetof(GlVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(GlVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_HALF_FLOAT, GL_FALSE, stride, offset(offsetof(GlVertex, uv)));
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(INSTANCE_ATTRIBUTE + i);
    // A divisor of 1 advances these once per instance. Their pointers are not set here, so the
    // drawing code must supply them.
    glVertexAttribDivisor(INSTANCE_ATTRIBUTE + i, 1);
  }
}

bool GlMeshCache::Holds(const Mesh& mesh) const {
  auto it = entries.find(mesh.Serial());
  // Only looks: it neither uploads nor refreshes lastUsed, and an empty mesh gives false even
  // after an upload.
  return it != entries.end() && it->second.vao && it->second.version == mesh.Version() && !it->second.empty;
}

bool GlMeshCache::Bind(const Mesh& mesh, long frame) {
  Entry& entry = entries[mesh.Serial()];
  if (!entry.vao || entry.version != mesh.Version()) Upload(mesh, entry);
  // Stamped before the empty check, so a mesh without vertices also keeps its entry while it is in
  // use.
  entry.lastUsed = frame;
  if (entry.empty) return false;
  glBindVertexArray(entry.vao);
  return true;
}

void GlMeshCache::Evict(long oldestFrame) {
  for (auto it = entries.begin(); it != entries.end();) {
    // With oldestFrame at 100, an entry last used in frame 99 goes and one used in frame 100
    // stays.
    if (it->second.lastUsed < oldestFrame) {
      Free(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mr
