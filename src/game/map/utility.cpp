/*
 * Turns map-file text into vectors, throwing at the first part that fails, and does rounding,
 * distance and range arithmetic without keeping state. Both direction snappers go through
 * RoundHalfToEven, so halves fall the same way in each.
 */
#include "game/map/utility.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/text_parse.h"

namespace mr {
Vec2i Utility::ParseVec2i(const std::string& text, char separator) {
  if (text.empty()) throw Error("cannot parse vector2Int string :" + text);
  size_t at = text.find(separator);
  if (at == std::string::npos) {
    throw Error("cannot parse vector2Int string No token char:" + TextParse::Shown(text) +
                " token:" + std::string(1, separator));
  }
  std::string_view all(text);
  std::string_view xPart = TextParse::Trim(all.substr(0, at));
  // A trailing separator is no overrun: for "12x" at is 2, and substr(3) is an empty part, not an
  // exception.
  std::string_view yPart = TextParse::Trim(all.substr(at + 1));
  Vec2i result;
  if (!TextParse::TryParseInt(xPart, result.x))
    throw Error("cannot parse vector2Int string invalid x:" + TextParse::Shown(xPart));
  if (!TextParse::TryParseInt(yPart, result.y))
    throw Error("cannot parse vector2Int string invalid y:" + TextParse::Shown(yPart));
  return result;
}

Vec3 Utility::ParseVec3(const std::string& text, char separator) {
  if (text.empty()) throw Error("cannot parse vector3 string :" + text);
  std::vector<std::string> parts = TextParse::Split(text, separator);
  if (parts.size() != 3) {
    throw Error("cannot parse vector3 string No token char:" + TextParse::Shown(text) +
                " token:" + std::string(1, separator) + " token Length=" + std::to_string(parts.size()));
  }
  Vec3 v;
  if (!TextParse::TryParseFloat(parts[0], v.x))
    throw Error("cannot parse vector3 string invalid x:" + TextParse::Shown(parts[0]));
  if (!TextParse::TryParseFloat(parts[1], v.y))
    throw Error("cannot parse vector3 string invalid y:" + TextParse::Shown(parts[1]));
  if (!TextParse::TryParseFloat(parts[2], v.z))
    throw Error("cannot parse vector3 string invalid z:" + TextParse::Shown(parts[2]));
  return v;
}

float Utility::RoundHalfToEven(float v) {
  float r = std::round(v);  // halves away from zero
  // Halving first avoids a second tie: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
  // round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
  return r;
}

Vec3 Utility::ClampDirectionVector(const Vec3& v) {
  return {RoundHalfToEven(v.x), RoundHalfToEven(v.y), RoundHalfToEven(v.z)};
}

Vec3 Utility::ClampDirectionVector2(const Vec3& v) {
  // The zero axis is dropped before rounding, so (0.3, 5, -0.9) gives (0, 0, -1); a dominant part
  // under one half still rounds to a zero vector.
  if (std::fabs(v.x) < std::fabs(v.z)) return {0, 0, RoundHalfToEven(v.z)};
  return {RoundHalfToEven(v.x), 0, 0};
}

float Utility::Distance(Vec2i a, Vec2i b) {
  // Widened to 64 bits because the difference of two distant 32-bit coordinates could overflow.
  int64_t dx = static_cast<int64_t>(a.x) - b.x;
  int64_t dy = static_cast<int64_t>(a.y) - b.y;
  return static_cast<float>((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
}

float Utility::Remap(float min, float max, float minOrg, float maxOrg, float value) {
  // The two guards also keep an empty source range (minOrg == maxOrg) from reaching the division.
  // Remap(10, 20, 0, 4, 1) gives 10 + 10 * 1 / 4 = 12.5.
  if (value <= minOrg) return min;
  if (value >= maxOrg) return max;
  return min + (max - min) * (value - minOrg) / (maxOrg - minOrg);
}

float Utility::InverseRemap(float max, float min, float minOrg, float maxOrg, float value) {
  if (value <= minOrg) return max;
  if (value >= maxOrg) return min;
  // Falls from max: InverseRemap(20, 10, 0, 4, 1) gives 20 - 10 * 1 / 4 = 17.5.
  return max - (max - min) * (value - minOrg) / (maxOrg - minOrg);
}

}  // namespace mr
