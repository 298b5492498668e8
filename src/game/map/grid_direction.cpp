/*
 * Classifies a vector by comparing it with ALL; the index found then selects its word or its grid
 * step. Turns work on the vector itself, rotating it and snapping the result back to the grid.
 */
#include "game/map/grid_direction.h"

#include <cmath>

#include "game/map/utility.h"

namespace mr {
namespace {

// Entry i of WORDS and of STEPS describes ALL[i], so the three must be reordered together. Row
// numbers grow towards Back, hence y - 1 for Forward.
constexpr const char* WORDS[4] = {"Forward", "Back", "Left", "Right"};
constexpr Vec2i STEPS[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

}  // namespace

bool GridDirection::FromWord(std::string_view word, Vec3& direction) {
  for (int i = 0; i < 4; ++i) {
    if (word == WORDS[i]) {
      direction = ALL[i];
      return true;
    }
  }
  return false;
}

const char* GridDirection::Word(const Vec3& direction) {
  int i = IndexOf(direction);
  return i < 0 ? "" : WORDS[i];
}

int GridDirection::IndexOf(const Vec3& direction) {
  for (int i = 0; i < 4; ++i) {
    if (direction == ALL[i]) return i;
  }
  return -1;
}

bool GridDirection::Step(const Vec3& direction, Vec2i coords, Vec2i& next) {
  int i = IndexOf(direction);
  if (i < 0) return false;
  next = coords + STEPS[i];
  return true;
}

Vec3 GridDirection::Rotate(const Vec3& v, float degrees) {
  float rad = degrees * DEG_TO_RAD;
  float c = std::cos(rad);
  float s = std::sin(rad);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vec3 GridDirection::Turn(const Vec3& heading, const Vec3& sense) {
  // In float the cosine of 90 degrees is not exactly 0; snapping removes that residue before
  // repeated turns can add it up.
  if (sense == Vec3::Left()) return Utility::ClampDirectionVector(Rotate(heading, -90.0f));
  if (sense == Vec3::Right()) return Utility::ClampDirectionVector(Rotate(heading, 90.0f));
  return heading;
}

}  // namespace mr
