/*
 * Reads TrueType files with stb_truetype and turns their font units into em metrics, distance
 * fields and an atlas. The constructor loads the file; if that fails, the metric methods answer
 * with fixed-width values. Advance, Kerning and Box first ask FontFor which font owns a character,
 * and that font answers from its own file. Const methods fill the caches without a lock, so a font
 * and its fallbacks serve one thread at a time. DecodeUtf8 and EncodeUtf8 convert between text and
 * the code points used here.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace mr {

struct Font::Impl {
  // The font info points into these bytes, so they must stay in place and unchanged while it is in
  // use.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0;  // font units to em
};

namespace {
const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* SYSTEM_HANGUL_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr float FALLBACK_ADVANCE = 0.6f;

/// The data folder's copy of a font, else the system's.
std::string FontPath(const std::string& dataName, const char* systemPath) {
  try {
    if (DataFolder::Exists(dataName)) return DataFolder::PathOf(dataName);
  } catch (const std::exception&) {
    // No data folder configured: fall back to the system's copy.
  }
  return systemPath;
}

Font& MakeDefaultFont() {
  static Font font(Font::DefaultPath());
  std::string hangul = FontPath("fonts/NanumGothic.ttf", SYSTEM_HANGUL_FONT);
  // Tried before a Font is made, so that a missing optional file gives a debug line and not the
  // constructor's warning.
  if (std::ifstream(hangul, std::ios::binary)) {
    font.AddFallback(std::make_unique<Font>(hangul));
  } else {
    Log::Debug("font " + hangul + " not found: Korean text cannot be drawn");
  }
  return font;
}
}  // namespace

const AtlasGlyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  // The result is null when '?' is missing too, as in the empty atlas of a font that did not load.
  it = glyphs.find('?');
  return it == glyphs.end() ? nullptr : &it->second;
}

Font& Font::Default() {
  // Initialised once, so the fallback is added a single time however often this is called.
  static Font& font = MakeDefaultFont();
  return font;
}

std::string Font::DefaultPath() { return FontPath("fonts/DejaVuSans.ttf", SYSTEM_FONT); }

void Font::AddFallback(std::unique_ptr<Font> fallback) {
  // A font that failed to load would still claim printable ASCII in HasOwnGlyph, so it is refused.
  if (!fallback || !fallback->Loaded()) return;
  fallbacks.push_back(std::move(fallback));
  // Earlier answers may name this font for characters that the new fallback has.
  ownerCache.clear();
}

const Font& Font::FontFor(uint32_t codepoint) const {
  if (fallbacks.empty()) return *this;
  auto it = ownerCache.find(codepoint);
  if (it != ownerCache.end()) return *it->second;
  const Font* owner = this;
  if (!HasOwnGlyph(codepoint)) {
    for (const auto& f : fallbacks) {
      // Looks at the fallback's own glyphs only; its own fallbacks are not asked.
      if (f->HasOwnGlyph(codepoint)) {
        owner = f.get();
        break;
      }
    }
  }
  ownerCache[codepoint] = owner;
  return *owner;
}

Font::DistanceField Font::GlyphDistanceField(uint32_t codepoint, int pixelsPerEm, int padding) const {
  DistanceField field;
  if (!loaded || padding <= 0) return field;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl->info, static_cast<float>(pixelsPerEm));
  // The field falls by 128 / padding per pixel: with padding 8 that is 16, so it reaches 0 eight
  // pixels outside the outline.
  unsigned char* data = stbtt_GetCodepointSDF(&impl->info, scale, static_cast<int>(codepoint), padding, 128,
                                              128.0f / static_cast<float>(padding), &field.width, &field.height,
                                              &field.xoff, &field.yoff);
  // Characters without an outline, such as the space, also end here.
  if (!data) return {};
  field.pixels.assign(data, data + static_cast<size_t>(field.width) * static_cast<size_t>(field.height));
  stbtt_FreeSDF(data, nullptr);
  return field;
}

std::vector<unsigned char> Font::ReadFile(const std::string& fontPath) {
  // In one read: a font of several megabytes taken a character at a time holds up start-up.
  std::ifstream in(fontPath, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::streamoff size = in.tellg();
  // Covers an empty file as well as a failed size query, which gives -1.
  if (size <= 0) return {};
  std::vector<unsigned char> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return {};
  return data;
}

Font::Font(const std::string& fontPath) : impl(std::make_unique<Impl>()), path(fontPath) {
  impl->data = ReadFile(fontPath);
  if (impl->data.empty()) {
    Log::Warning("font " + fontPath + ": cannot be read; text is measured with fixed-width stand-in metrics");
    return;
  }
  int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Warning("font " + fontPath + ": not a TrueType font; text is measured with fixed-width stand-in metrics");
    impl->data.clear();
    return;
  }
  // The scale for one pixel per em is the factor from font units to em: with 2048 units per em, an
  // advance of 1024 becomes 0.5.
  impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
  ascent = static_cast<float>(a) * impl->scale;
  descent = static_cast<float>(d) * impl->scale;
  lineGap = static_cast<float>(g) * impl->scale;
  // Set last: after an early return the line metrics keep their defaults from the class.
  loaded = true;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

bool Font::HasOwnGlyph(uint32_t codepoint) const {
  if (!loaded) return codepoint >= 32 && codepoint < 127;
  // Glyph index 0 is the missing-glyph box, so it counts as not having the character.
  return stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint)) != 0;
}

bool Font::HasGlyph(uint32_t codepoint) const { return FontFor(codepoint).HasOwnGlyph(codepoint); }

float Font::Advance(uint32_t codepoint) const {
  // The owner has the glyph itself, so its own FontFor returns it and the call goes one step deep
  // at most.
  if (const Font& owner = FontFor(codepoint); &owner != this) return owner.Advance(codepoint);
  if (!loaded) return FALLBACK_ADVANCE;
  auto it = advanceCache.find(codepoint);
  if (it != advanceCache.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl->info, static_cast<int>(codepoint), &advance, &bearing);
  float em = static_cast<float>(advance) * impl->scale;
  advanceCache[codepoint] = em;
  return em;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  const Font& owner = FontFor(left);
  // Kerning tables pair glyphs within one font, so a pair split between two fonts gets none.
  if (&owner != &FontFor(right)) return 0;
  if (&owner != this) return owner.Kerning(left, right);
  if (!loaded) return 0;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&impl->info, static_cast<int>(left), static_cast<int>(right))) *
         impl->scale;
}

GlyphBox Font::Box(uint32_t codepoint) const {
  if (const Font& owner = FontFor(codepoint); &owner != this) return owner.Box(codepoint);
  if (!loaded) {
    if (codepoint == ' ') return {};
    return {0.05f, 0, FALLBACK_ADVANCE - 0.05f, 0.7f};
  }
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_GetCodepointBox(&impl->info, static_cast<int>(codepoint), &x0, &y0, &x1, &y1)) return {};
  float s = impl->scale;
  return {static_cast<float>(x0) * s, static_cast<float>(y0) * s, static_cast<float>(x1) * s,
          static_cast<float>(y1) * s};
}

const FontAtlas& Font::Atlas(int pixelHeight) {
  // Only one height is kept: asking for another replaces the atlas and invalidates references
  // returned before.
  if (atlas && atlasPixelHeight == pixelHeight) return *atlas;
  atlas = std::make_unique<FontAtlas>();
  atlasPixelHeight = pixelHeight;
  if (!loaded) return *atlas;
  struct Range {
    int first, count;
  };
  // First code point and count: {32, 95} covers 32 to 126.
  const Range ranges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 8}, {0x2022, 1},
                          {0x2026, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 1}, {0xFFFD, 1}};
  int size = pixelHeight <= 32 ? 512 : (pixelHeight <= 64 ? 1024 : 2048);
  atlas->width = atlas->height = size;
  atlas->coverage.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas->coverage.data(), size, size, 0, 1, nullptr)) return *atlas;
  for (const Range& range : ranges) {
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(range.count));
    // STBTT_POINT_SIZE makes the height mean pixels per em, not ascent to descent, which the em
    // conversion below relies on.
    if (!stbtt_PackFontRange(&pack, impl->data.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelHeight)),
                             range.first, range.count, chars.data())) {
      Log::Warning("font " + path + ": atlas too small for all characters");
    }
    for (int i = 0; i < range.count; ++i) {
      const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
      // Characters without pixels are left out, so Find answers with '?' for them; the space is
      // kept although it is empty.
      if (c.x1 <= c.x0 && range.first + i != ' ') continue;
      AtlasGlyph g;
      float inv = 1.0f / static_cast<float>(size), em = 1.0f / static_cast<float>(pixelHeight);
      g.u0 = c.x0 * inv;
      g.v0 = c.y0 * inv;
      g.u1 = c.x1 * inv;
      g.v1 = c.y1 * inv;
      // The packed offsets run downward, so they are negated and top and bottom change places: at
      // 48 pixels, yoff -36 and yoff2 0 become y0 = 0 and y1 = 0.75.
      g.box = {c.xoff * em, -c.yoff2 * em, c.xoff2 * em, -c.yoff * em};
      atlas->glyphs[static_cast<uint32_t>(range.first + i)] = g;
    }
  }
  stbtt_PackEnd(&pack);
  return *atlas;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  // Each code point uses up at least one byte, so this is enough room.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    uint32_t cp;
    size_t extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
      } else {
        // Each continuation byte adds six bits: EB A0 88 starts as 0xB, becomes 0x2E0, then
        // 0xB808.
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so a good character after a broken sequence survives: E2 41
      // gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    // Overlong forms and surrogates are not characters.
    static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // The whole sequence becomes one U+FFFD: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(uint32_t cp) {
  std::string out;
  // Replaced before encoding, so that DecodeUtf8 accepts whatever is written here.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // The lead byte carries the top bits and the next one the low six: U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace mr
