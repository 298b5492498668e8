// The four move directions of the grid ("Forward", "Back", "Left", "Right"), their map-file words,
// steps in map coordinates and turns about the up axis. Used by the map loader, the map queries,
// the chase and the cars; every comparison uses the tolerant Vec3 equality.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class GridDirection {
 public:
  /// In the order the map queries test them: Forward, Back, Left, Right.
  static constexpr Vec3 ALL[4] = {Vec3::Forward(), Vec3::Back(), Vec3::Left(), Vec3::Right()};

  /// The direction a map-file word names; false for any other word (matched exactly).
  static bool FromWord(std::string_view word, Vec3& direction);
  /// The map-file word of a grid direction, or "" for any other vector.
  static const char* Word(const Vec3& direction);
  /// 0 Forward, 1 Back, 2 Left, 3 Right; -1 for any other vector.
  static int IndexOf(const Vec3& direction);
  static bool IsGridDirection(const Vec3& direction) { return IndexOf(direction) >= 0; }
  /// The neighbouring coordinates one step along direction (no bounds check); false for a vector
  /// that is none of the four.
  static bool Step(const Vec3& direction, Vec2i coords, Vec2i& next);
  /// v rotated by degrees about the up axis; positive turns clockwise seen from above, so +90
  /// turns Forward into Right.
  static Vec3 Rotate(const Vec3& v, float degrees);
  /// heading turned by -90 for the sense Left or +90 for Right, snapped to the grid; heading
  /// itself for any other sense.
  static Vec3 Turn(const Vec3& heading, const Vec3& sense);
};

}  // namespace mr
