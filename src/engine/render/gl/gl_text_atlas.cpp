/*
 * Keeps a CPU copy of a glyph atlas, adds glyphs to it on demand and mirrors it in one GL texture.
 * Use takes the copy and finds the free space below its glyphs; FindOrAdd places missing
 * characters there through Pack, and Texture uploads the result. They are tied together by the
 * uploaded flag: a change to the pixels only clears it, and the next Texture call deletes the old
 * texture and makes a new one. Look up a text's glyphs before calling Texture, since an id fetched
 * earlier may be deleted by then.
 */
#include "engine/render/gl/gl_text_atlas.h"

#include <algorithm>
#include <cmath>

namespace mr {

GlTextAtlas::~GlTextAtlas() {
  if (texture) glDeleteTextures(1, &texture);
}

void GlTextAtlas::Use(const GlyphAtlas& glyphAtlas) {
  width = glyphAtlas.width;
  height = glyphAtlas.height;
  pixels = glyphAtlas.pixels;
  glyphs = glyphAtlas.glyphs;
  distanceField = glyphAtlas.distanceField;
  unavailable.clear();
  uploaded = false;
  // Characters added later go on a shelf of their own below the glyphs already placed.
  float lowest = 0;
  for (const auto& [c, g] : glyphs)
    lowest = std::max(lowest, g.v1);
  shelfX = 1;
  // The lowest glyph edge in pixels plus a gap row: v1 = 0.5 in an atlas 512 high gives 257.
  shelfY = static_cast<int>(std::ceil(lowest * static_cast<float>(height))) + 1;
  shelfHeight = 0;
}

const AtlasGlyph* GlTextAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it == glyphs.end()) it = glyphs.find('?');
  return it == glyphs.end() ? nullptr : &it->second;
}

const AtlasGlyph* GlTextAtlas::FindOrAdd(uint32_t codepoint, const Font& font) {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  // A coverage atlas never grows, and a character that failed once is not tried again until Use
  // clears the set.
  if (!distanceField || unavailable.count(codepoint)) return Find(codepoint);
  const Font& owner = font.FontFor(codepoint);
  Font::DistanceField field;
  if (owner.HasGlyph(codepoint))
    field = owner.GlyphDistanceField(codepoint, GlyphAtlas::PIXELS_PER_EM, GlyphAtlas::PADDING);
  int x = 0, y = 0;
  // An empty field skips Pack, so it takes no shelf space. Pack may change height, so it has to
  // run before the v coordinates below are computed.
  if (field.pixels.empty() || !Pack(field.width, field.height, x, y)) {
    unavailable.insert(codepoint);
    return Find(codepoint);
  }
  for (int row = 0; row < field.height; ++row) {
    std::copy_n(field.pixels.begin() + static_cast<long>(row) * field.width, field.width,
                pixels.begin() + static_cast<long>((y + row) * width + x));
  }
  const float perPixel = 1.0f / static_cast<float>(GlyphAtlas::PIXELS_PER_EM);
  AtlasGlyph g;
  g.u0 = static_cast<float>(x) / static_cast<float>(width);
  g.v0 = static_cast<float>(y) / static_cast<float>(height);
  g.u1 = static_cast<float>(x + field.width) / static_cast<float>(width);
  g.v1 = static_cast<float>(y + field.height) / static_cast<float>(height);
  g.box.x0 = static_cast<float>(field.xoff) * perPixel;
  g.box.x1 = static_cast<float>(field.xoff + field.width) * perPixel;
  // yoff counts downwards and the box upwards, hence the sign: yoff -36 with height 42 gives y1 =
  // 0.75 and y0 = -0.125 em.
  g.box.y1 = static_cast<float>(-field.yoff) * perPixel;
  g.box.y0 = static_cast<float>(-field.yoff - field.height) * perPixel;
  uploaded = false;
  // Inserting into a std::map moves no other entry, so glyph pointers handed out earlier stay
  // valid.
  return &(glyphs[codepoint] = g);
}

bool GlTextAtlas::Pack(int w, int h, int& x, int& y) {
  if (w + 2 > width) return false;
  if (shelfX + w + 1 > width) {
    shelfX = 1;
    shelfY += shelfHeight + 1;
    shelfHeight = 0;
  }
  if (shelfY + h + 1 > height) {
    // Twice as tall: the rows stay where they are, so only the glyphs' v coordinates change.
    int grown = height;
    // From 512 rows with 600 needed this gives 1024; the ratio is then 0.5, and a v of 0.25
    // becomes 0.125.
    while (shelfY + h + 1 > grown)
      grown *= 2;
    // Refused before the pixels, the height or any v has changed.
    if (grown > 8192) return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(grown), 0);
    const float ratio = static_cast<float>(height) / static_cast<float>(grown);
    for (auto& [c, g] : glyphs) {
      g.v0 *= ratio;
      g.v1 *= ratio;
    }
    height = grown;
  }
  x = shelfX;
  y = shelfY;
  shelfX += w + 1;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

GLuint GlTextAtlas::Texture() {
  if (texture && !uploaded) {
    glDeleteTextures(1, &texture);
    texture = 0;
  }
  if (texture || glyphs.empty() || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return texture;
  }
  uploaded = true;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed single bytes; with GL's default alignment of 4, a width that is not a
  // multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored from the top and v = 0 is the top row: uploaded as they are, v counts rows.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace mr
