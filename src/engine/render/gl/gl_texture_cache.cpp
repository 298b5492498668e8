#include "engine/render/gl/gl_texture_cache.h"

#include "engine/render/texture.h"

namespace mr {

GlTextureCache::~GlTextureCache() {
  for (auto& [serial, entry] : entries)
    glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Get(const Texture& texture, long frame) {
  if (texture.Width() <= 0 || texture.Height() <= 0) return 0;
  const auto& pixels = texture.Pixels();
  if (pixels.size() < static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4) return 0;
  Entry& entry = entries[texture.Serial()];
  entry.lastUsed = frame;
  if (entry.id && entry.version == texture.Version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  entry.version = texture.Version();
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows from the bottom, as GL expects: v = 0 is the first row.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return entry.id;
}

void GlTextureCache::Evict(long oldestFrame) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.lastUsed < oldestFrame) {
      glDeleteTextures(1, &it->second.id);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mr
