/*
 * Keeps an RGBA image as four bytes per pixel and can draw a soft-edged white dot into one. After
 * construction the bytes change only through SetPixel, which clamps and rounds the colour and
 * raises the version. Reads outside the image give a clear colour.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace mr {
namespace {
uint32_t nextTextureSerial = 1;

// Clamping first keeps the rounded value within a byte: 0.5 becomes 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name_, int w, int h)
    : name(std::move(name_)), width(std::max(1, w)), height(std::max(1, h)), serial(nextTextureSerial++) {
  // A new image is opaque white and holds at least one pixel, whatever size was asked for.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  ++version;
}

void Texture::Fill(const Color& c) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(x, y, c);
  }
}

std::shared_ptr<Texture> Texture::Circle(int size) {
  auto texture = std::make_shared<Texture>("Circle", size, size);
  float r = static_cast<float>(texture->width) * 0.5f;
  for (int y = 0; y < texture->height; ++y) {
    for (int x = 0; x < texture->width; ++x) {
      // The half pixel measures from the pixel's centre and keeps the disc symmetric: at size 64,
      // r is 32 and pixel (0, 31) lies about 31.5 away, which gives an alpha of about 0.33.
      float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      float d = std::sqrt(dx * dx + dy * dy);
      // One and a half pixels of soft edge keeps the disc smooth when scaled.
      float alpha = std::clamp((r - d) / 1.5f, 0.0f, 1.0f);
      texture->SetPixel(x, y, Color(1, 1, 1, alpha));
    }
  }
  return texture;
}

}  // namespace mr
