// The game's font (DejaVu Sans) and its metrics. Text layout reads advances, kerning and glyph
// boxes straight from the font file, so measured text sizes are the same headless and in a
// window; only a windowed backend asks for the rasterised atlas. All metrics are in em units
// (multiply by the font size). Without a readable font file a fixed-width stand-in is used and
// a warning names the missing file.
//
// A font may have fallbacks, asked in order for the characters it lacks, one character at a
// time, so that mixed text ("Level 3 레벨") takes each glyph from the font that has it. The
// default font falls back to Nanum Gothic for Hangul. Line metrics stay the first font's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mr {

/// A glyph's box relative to its pen position on the baseline, in em units (y up).
struct GlyphBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// A rasterised glyph in the atlas: its uv rectangle (0..1, v from the top row) and its box.
struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  GlyphBox box;
};

/// One-channel coverage bitmap of the common characters, for backends that draw text.
struct FontAtlas {
  int width = 0, height = 0;
  /// Pixels from the top row, one byte of coverage each.
  std::vector<uint8_t> coverage;
  std::map<uint32_t, AtlasGlyph> glyphs;
  /// The glyph for a character, or the one for '?' when it is not in the atlas.
  const AtlasGlyph* Find(uint32_t codepoint) const;
};

class Font {
 public:
  /// The default font: DejaVu Sans from the data folder ("fonts/DejaVuSans.ttf") or the system.
  static Font& Default();
  /// The file the default font is read from.
  static std::string DefaultPath();
  /// The bytes of a font file; empty when it cannot be read.
  static std::vector<unsigned char> ReadFile(const std::string& path);
  /// Loads a TrueType file; on failure the stand-in metrics are used and Loaded() is false.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Loaded() const { return loaded; }
  const std::string& Path() const { return path; }

  /// Height above the baseline of the tallest glyphs (positive), below it (negative), and
  /// the extra gap between lines.
  float Ascent() const { return ascent; }
  float Descent() const { return descent; }
  float LineGap() const { return lineGap; }
  /// Distance between the baselines of two lines: ascent - descent + line gap.
  float LineHeight() const { return ascent - descent + lineGap; }
  float Advance(uint32_t codepoint) const;
  /// Between two characters of the same font; 0 across fonts.
  float Kerning(uint32_t left, uint32_t right) const;
  GlyphBox Box(uint32_t codepoint) const;
  /// This font or one of its fallbacks has the character.
  bool HasGlyph(uint32_t codepoint) const;

  /// Appends a font to ask for the characters this one lacks.
  void AddFallback(std::unique_ptr<Font> fallback);
  /// The font that draws the character: this one, else the first fallback that has it, else
  /// this one (whose missing-glyph box is then shown).
  const Font& FontFor(uint32_t codepoint) const;

  /// A signed-distance bitmap of one glyph of this font (no fallbacks), for atlases that add
  /// glyphs as texts need them: rows from the top, the edge at 128, `padding` pixels of field
  /// round the outline; offsets of its top-left corner from the pen in pixels (y down). Empty
  /// when the font cannot draw the character.
  struct DistanceField {
    int width = 0, height = 0, xoff = 0, yoff = 0;
    std::vector<uint8_t> pixels;
  };
  DistanceField GlyphDistanceField(uint32_t codepoint, int pixelsPerEm, int padding) const;

  /// Rasterises the common characters (ASCII, Latin-1 and a few symbols) once, at pixelHeight
  /// pixels per em.
  const FontAtlas& Atlas(int pixelHeight = 48);

 private:
  bool HasOwnGlyph(uint32_t codepoint) const;

  struct Impl;
  std::unique_ptr<Impl> impl;
  std::vector<std::unique_ptr<Font>> fallbacks;
  mutable std::map<uint32_t, const Font*> ownerCache;
  std::string path;
  bool loaded = false;
  float ascent = 0.8f, descent = -0.2f, lineGap = 0;
  mutable std::map<uint32_t, float> advanceCache;
  std::unique_ptr<FontAtlas> atlas;
  int atlasPixelHeight = 0;
};

/// Splits UTF-8 text into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(uint32_t codepoint);

}  // namespace mr
