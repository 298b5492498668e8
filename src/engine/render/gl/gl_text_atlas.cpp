#include "engine/render/gl/gl_text_atlas.h"

namespace mr {

GlTextAtlas::~GlTextAtlas() {
  if (texture) glDeleteTextures(1, &texture);
}

const AtlasGlyph* GlTextAtlas::Find(uint32_t codepoint) const {
  if (!atlas) return nullptr;
  auto it = atlas->glyphs.find(codepoint);
  if (it == atlas->glyphs.end()) it = atlas->glyphs.find('?');
  return it == atlas->glyphs.end() ? nullptr : &it->second;
}

GLuint GlTextAtlas::Texture() {
  if (texture || !atlas || atlas->glyphs.empty() ||
      atlas->pixels.size() < static_cast<size_t>(atlas->width) * static_cast<size_t>(atlas->height)) {
    return texture;
  }
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored from the top and v = 0 is the top row: uploaded as they are, v counts rows.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace mr
