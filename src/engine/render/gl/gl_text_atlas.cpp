#include "engine/render/gl/gl_text_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace mr {

GlTextAtlas::~GlTextAtlas() {
  if (texture) glDeleteTextures(1, &texture);
}

std::vector<uint32_t> GlTextAtlas::Characters() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c)
    out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c)
    out.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u, 0x2190u,
                     0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x25B6u, 0x23F8u, 0xFFFDu}) {
    out.push_back(c);
  }
  return out;
}

bool GlTextAtlas::BuildDistanceField(const std::string& fontPath, int pixelsPerEm, int padding) {
  this->pixelsPerEm = pixelsPerEm;
  this->padding = padding;
  std::ifstream in(fontPath, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelsPerEm));
  const float perPixel = 1.0f / static_cast<float>(pixelsPerEm);  // em units per atlas pixel
  // The field spans `padding` pixels either side of the edge; the edge itself reads 128.
  const unsigned char onEdge = 128;
  const float distanceScale = 128.0f / static_cast<float>(padding);

  struct Bitmap {
    uint32_t codepoint;
    unsigned char* data;
    int w, h, xoff, yoff;
  };
  std::vector<Bitmap> bitmaps;
  for (uint32_t c : Characters()) {
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0 && c != '?') continue;
    Bitmap b{c, nullptr, 0, 0, 0, 0};
    b.data = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), padding, onEdge, distanceScale, &b.w, &b.h,
                                   &b.xoff, &b.yoff);
    bitmaps.push_back(b);
  }
  // Shelf packing, tallest first, into a 1024-wide atlas.
  std::vector<size_t> order(bitmaps.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
  const int atlasWidth = 1024;
  std::vector<int> px(bitmaps.size()), py(bitmaps.size());
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    const Bitmap& b = bitmaps[i];
    if (x + b.w + 1 > atlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    px[i] = x;
    py[i] = y;
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  int atlasHeight = 1;
  while (atlasHeight < y + shelf + 1)
    atlasHeight *= 2;
  shelfX = x;
  shelfY = y;
  shelfHeight = shelf;

  width = atlasWidth;
  height = atlasHeight;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  glyphs.clear();
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    AtlasGlyph g;
    if (b.data) {
      for (int row = 0; row < b.h; ++row) {
        std::copy_n(b.data + static_cast<size_t>(row) * static_cast<size_t>(b.w), b.w,
                    pixels.begin() + static_cast<long>((py[i] + row) * width + px[i]));
      }
      stbtt_FreeSDF(b.data, nullptr);
      g.u0 = static_cast<float>(px[i]) / static_cast<float>(width);
      g.v0 = static_cast<float>(py[i]) / static_cast<float>(height);
      g.u1 = static_cast<float>(px[i] + b.w) / static_cast<float>(width);
      g.v1 = static_cast<float>(py[i] + b.h) / static_cast<float>(height);
      g.box.x0 = static_cast<float>(b.xoff) * perPixel;
      g.box.x1 = static_cast<float>(b.xoff + b.w) * perPixel;
      g.box.y1 = static_cast<float>(-b.yoff) * perPixel;
      g.box.y0 = static_cast<float>(-b.yoff - b.h) * perPixel;
    }
    glyphs[b.codepoint] = g;
  }
  distanceField = true;
  return !glyphs.empty();
}

void GlTextAtlas::BuildFromCoverage(const FontAtlas& coverage) {
  width = coverage.width;
  height = coverage.height;
  pixels = coverage.coverage;
  glyphs.clear();
  for (const auto& [c, g] : coverage.glyphs)
    glyphs[c] = g;
  distanceField = false;
}

const AtlasGlyph* GlTextAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it == glyphs.end()) it = glyphs.find('?');
  return it == glyphs.end() ? nullptr : &it->second;
}

const AtlasGlyph* GlTextAtlas::FindOrAdd(uint32_t codepoint, const Font& font) {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  if (!distanceField || unavailable.count(codepoint)) return Find(codepoint);
  const Font& owner = font.FontFor(codepoint);
  Font::DistanceField field;
  if (owner.HasGlyph(codepoint)) field = owner.GlyphDistanceField(codepoint, pixelsPerEm, padding);
  int x = 0, y = 0;
  if (field.pixels.empty() || !Pack(field.width, field.height, x, y)) {
    unavailable.insert(codepoint);
    return Find(codepoint);
  }
  for (int row = 0; row < field.height; ++row) {
    std::copy_n(field.pixels.begin() + static_cast<long>(row) * field.width, field.width,
                pixels.begin() + static_cast<long>((y + row) * width + x));
  }
  const float perPixel = 1.0f / static_cast<float>(pixelsPerEm);
  AtlasGlyph g;
  g.u0 = static_cast<float>(x) / static_cast<float>(width);
  g.v0 = static_cast<float>(y) / static_cast<float>(height);
  g.u1 = static_cast<float>(x + field.width) / static_cast<float>(width);
  g.v1 = static_cast<float>(y + field.height) / static_cast<float>(height);
  g.box.x0 = static_cast<float>(field.xoff) * perPixel;
  g.box.x1 = static_cast<float>(field.xoff + field.width) * perPixel;
  g.box.y1 = static_cast<float>(-field.yoff) * perPixel;
  g.box.y0 = static_cast<float>(-field.yoff - field.height) * perPixel;
  uploaded = false;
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
    while (shelfY + h + 1 > grown)
      grown *= 2;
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
