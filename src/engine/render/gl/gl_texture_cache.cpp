/*
 * Maps each engine texture's serial to a GL texture and builds its mipmaps on the CPU. Get uploads
 * when the serial is new or the version differs, keeping the same GL id across versions, and
 * stamps the entry with the caller's frame. Evict deletes the entries stamped before a given
 * frame, so both calls must count frames the same way.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render/texture.h"

namespace mr {

GlTextureCache::~GlTextureCache() {
  for (auto& [serial, entry] : entries)
    glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Get(const Texture& texture, long frame) {
  if (texture.Width() <= 0 || texture.Height() <= 0) return 0;
  const auto& pixels = texture.Pixels();
  // Four bytes per texel; with fewer, the copying and averaging below would read past the end.
  if (pixels.size() < static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4) return 0;
  Entry& entry = entries[texture.Serial()];
  // Stamped before the early return, so a texture that is drawn but unchanged is not evicted.
  entry.lastUsed = frame;
  if (entry.id && entry.version == texture.Version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  entry.version = texture.Version();
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows from the bottom, as GL expects: v = 0 is the first row. The smaller levels are made
  // here: a software renderer's glGenerateMipmap compiles shaders, a long stall the first time.
  int w = texture.Width(), h = texture.Height();
  std::vector<uint8_t> level(pixels.begin(), pixels.end()), next;
  for (GLint mip = 0;; ++mip) {
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (w == 1 && h == 1) break;
    // Halves down to 1 x 1, as in 5 x 2, 2 x 1, 1 x 1. The mipmap filter set below needs the whole
    // chain, or GL treats the texture as incomplete.
    int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    next.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        // The 2 x 2 texels under this one (1 x 2 or 2 x 1 where a side is already 1).
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) {
            return level[(static_cast<size_t>(py) * static_cast<size_t>(w) + px) * 4 + c];
          };
          int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 rounds to nearest: 1, 1, 2, 2 sum to 6 and give 2. Four times 255 still gives
          // 255, so the byte cannot overflow.
          next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    level.swap(next);
    w = nw;
    h = nh;
  }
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
      // erase returns the next entry, so only the other branch steps forward.
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mr
