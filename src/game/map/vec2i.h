// Whole-number pairs: map coordinates (column x, row y; row 0 is the far, +z edge) and map sizes
// (columns, rows). Every map, chase and car query speaks in them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/format.h"

namespace mr {

struct Vec2i {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Vec2i() = default;
  constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

  constexpr bool operator==(const Vec2i&) const = default;
  constexpr Vec2i operator+(const Vec2i& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2i operator-(const Vec2i& o) const { return {x - o.x, y - o.y}; }

  /// "(x, y)", as coordinates appear in messages and logs.
  std::string ToString() const { return Format::Coords(x, y); }
};

}  // namespace mr
