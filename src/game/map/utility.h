// Small shared helpers of the map, chase and car code: parsing the vectors of map files, snapping
// rotated vectors back onto the grid, Manhattan distances and clamped range remapping. Parse
// failures raise an mr::Error with the fixed messages the map loader reports.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class Utility {
 public:
  /// "12x7" with separator 'x' gives (12, 7): cut at the first separator, both parts trimmed and
  /// read as decimal 32-bit integers.
  static Vec2i ParseVec2i(const std::string& text, char separator);
  /// "10x0x-35.5" with separator 'x' gives (10, 0, -35.5): exactly three decimal numbers.
  static Vec3 ParseVec3(const std::string& text, char separator);
  /// Each component rounded to the nearest integer, exact halves to the even neighbour.
  static Vec3 ClampDirectionVector(const Vec3& v);
  /// v snapped to its dominant horizontal axis (x on a tie), rounded as above; y becomes 0.
  static Vec3 ClampDirectionVector2(const Vec3& v);
  /// Manhattan distance of two map coordinates.
  static float Distance(Vec2i a, Vec2i b);
  /// value mapped from [minOrg, maxOrg] onto [min, max], clamped at both ends.
  static float Remap(float min, float max, float minOrg, float maxOrg, float value);
  /// The falling form: minOrg gives max, maxOrg gives min (note: max comes first).
  static float InverseRemap(float max, float min, float minOrg, float maxOrg, float value);

  /// Rounds half to even, whatever the floating-point environment.
  static float RoundHalfToEven(float v);
};

}  // namespace mr
