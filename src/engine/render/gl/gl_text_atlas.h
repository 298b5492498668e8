// The glyph atlas text is drawn from: a signed-distance field of the game's font (DejaVu Sans),
// made once with stb_truetype, so labels stay sharp from small phone text to large titles.
// Falls back to the font's coverage atlas when the font file cannot be read. Characters beyond
// the common ones (Hangul, say) are added to the distance field the first time a label needs
// them, from whichever font has them. Private to the GL backend.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl/gl_api.h"

namespace mr {

class GlTextAtlas {
 public:
  GlTextAtlas() = default;
  ~GlTextAtlas();
  GlTextAtlas(const GlTextAtlas&) = delete;
  GlTextAtlas& operator=(const GlTextAtlas&) = delete;

  /// Builds the distance field of the font file's common characters (CPU only).
  bool BuildDistanceField(const std::string& fontPath, int pixelsPerEm, int padding);
  /// Takes a coverage atlas as it is (used when there is no distance field).
  void BuildFromCoverage(const FontAtlas& coverage);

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

  /// The characters the atlas holds: printable ASCII, Latin-1 and common typographic symbols.
  static std::vector<uint32_t> Characters();

 private:
  /// Places a w x h bitmap on the shelves, doubling the height when full; false if it cannot.
  bool Pack(int w, int h, int& x, int& y);

  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows from the top
  int pixelsPerEm = 48, padding = 6;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;  // where the next glyph goes
  std::unordered_set<uint32_t> unavailable;     // no font draws these
  bool uploaded = false;
  std::unordered_map<uint32_t, AtlasGlyph> glyphs;
  bool distanceField = false;
  GLuint texture = 0;
};

}  // namespace mr
