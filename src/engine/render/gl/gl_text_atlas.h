// The GL texture of the glyph atlas text is drawn from (see glyph_atlas.h): uploaded once on
// first use. Private to the GL backend.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/glyph_atlas.h"

namespace mr {

class GlTextAtlas {
 public:
  GlTextAtlas() = default;
  ~GlTextAtlas();
  GlTextAtlas(const GlTextAtlas&) = delete;
  GlTextAtlas& operator=(const GlTextAtlas&) = delete;

  /// Draws from this atlas (it must outlive this object).
  void Use(const GlyphAtlas& glyphAtlas) { atlas = &glyphAtlas; }
  /// Uploads the atlas on first use; 0 when it holds no glyphs.
  GLuint Texture();
  /// The glyph for a character, or the one for '?', or nullptr.
  const AtlasGlyph* Find(uint32_t codepoint) const;
  bool IsDistanceField() const { return atlas && atlas->distanceField; }
  size_t GlyphCount() const { return atlas ? atlas->glyphs.size() : 0; }

 private:
  const GlyphAtlas* atlas = nullptr;
  GLuint texture = 0;
};

}  // namespace mr
