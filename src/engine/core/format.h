// Number and vector formatting as the game shows and logs values: whole numbers with
// thousands separators ("N0"), fixed decimals ("F0" to "F10"), zero-padded integers ("D2"),
// vectors "(x.x, y.y, z.z)" and map coordinates "(x, y)". Midpoints round away from zero.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace mr {

class Format {
 public:
  /// Rounded to a whole number, with "," between groups of three digits: 1234567 -> "1,234,567".
  static std::string N0(double value);
  /// Fixed number of decimals (0 to 10), rounded half away from zero on the exact value.
  static std::string F(double value, int decimals);
  /// At most `decimals` decimals, without trailing zeros: Short(1.5) -> "1.5", Short(2) -> "2".
  static std::string Short(double value, int decimals = 3);
  /// At least `digits` digits, zero padded: D(5, 2) -> "05"; negative values keep their sign.
  static std::string D(int64_t value, int digits);
  /// "(x, y, z)" with each component in F(decimals); one decimal by default.
  static std::string Vector(const Vec3& v, int decimals = 1);
  /// Map coordinates "(x, y)".
  static std::string Coords(int x, int y);
};

}  // namespace mr
