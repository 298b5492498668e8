// GPU copies of the engine's textures for the GL backend: uploaded (with mipmaps) on first use
// and again when the texture's version changes; unused entries are freed after a while.
// Private to the GL backend.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace mr {

class Texture;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The GL texture for the engine texture (uploaded if needed); 0 for an empty one.
  GLuint Get(const Texture& texture, long frame);
  void Evict(long oldestFrame);

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    long lastUsed = 0;
  };
  std::unordered_map<uint32_t, Entry> entries;
};

}  // namespace mr
