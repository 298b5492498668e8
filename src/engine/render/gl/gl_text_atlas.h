// The GL texture of the glyph atlas text is drawn from (see glyph_atlas.h): uploaded on first
// use. Characters beyond the common ones (Hangul, say) are added to the distance field the first
// time a label needs them, from whichever font has them. Private to the GL backend.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/glyph_atlas.h"

namespace mr {

class GlTextAtlas {
 public:
  GlTextAtlas() = default;
  ~GlTextAtlas();
  GlTextAtlas(const GlTextAtlas&) = delete;
  GlTextAtlas& operator=(const GlTextAtlas&) = delete;

  /// Draws from a copy of this atlas, which later characters are added to.
  void Use(const GlyphAtlas& glyphAtlas);
  /// Uploads the atlas on first use; 0 when it holds no glyphs.
  GLuint Texture();
  /// The glyph for a character, or the one for '?', or nullptr.
  const AtlasGlyph* Find(uint32_t codepoint) const;
  /// The same, but a character the distance field lacks is first added from the font (or its
  /// fallback) that has it; the texture is uploaded again before its next use.
  const AtlasGlyph* FindOrAdd(uint32_t codepoint, const Font& font);
  bool IsDistanceField() const { return distanceField; }
  int Width() const { return width; }
  int Height() const { return height; }
  size_t GlyphCount() const { return glyphs.size(); }
  const std::vector<uint8_t>& Pixels() const { return pixels; }

 private:
  /// Places a w x h bitmap on the shelves, doubling the height when full; false if it cannot.
  bool Pack(int w, int h, int& x, int& y);

  int width = 0, height = 0;
  std::vector<uint8_t> pixels;                  // rows from the top
  int shelfX = 1, shelfY = 1, shelfHeight = 0;  // where the next glyph goes
  std::unordered_set<uint32_t> unavailable;     // no font draws these
  bool uploaded = false;
  std::map<uint32_t, AtlasGlyph> glyphs;
  bool distanceField = false;
  GLuint texture = 0;
};

}  // namespace mr
