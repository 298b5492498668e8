// An RGBA image in memory for materials (for example a round dot for ripples). Procedural:
// the game ships no image files. Backends upload it again when Version() changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace mr {

class Texture {
 public:
  Texture(std::string name, int width, int height);

  const std::string& Name() const { return name; }
  int Width() const { return width; }
  int Height() const { return height; }
  uint32_t Serial() const { return serial; }
  uint64_t Version() const { return version; }
  /// Rows from the bottom, 4 bytes (RGBA) per pixel.
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  Color GetPixel(int x, int y) const;
  /// Out-of-range pixels are ignored.
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);

  /// A white disc on a transparent background with a soft edge.
  static std::shared_ptr<Texture> Circle(int size = 64);

 private:
  std::string name;
  int width, height;
  uint32_t serial;
  uint64_t version = 1;
  std::vector<uint8_t> pixels;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace mr
