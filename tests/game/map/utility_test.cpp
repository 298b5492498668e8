/*
 * Checks the small helpers that read vectors from map text, snap directions to the grid and remap
 * numbers. The tests are mostly tables of input and expected output, run through one assertion.
 * Failing input is compared by the full text of the Error it raises, and snapped vectors component
 * by component, since Vec3's own equality has a tolerance.
 */
#include "game/map/utility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/error.h"
#include "game/map/grid_direction.h"

namespace mr {
namespace {

// Exact component comparison: the snapping helpers must produce exact grid values.
void ExpectExactly(const Vec3& expected, const Vec3& actual) {
  // Plain float equality takes -0 and 0 as equal, so -0.5 rounding to negative zero still matches
  // an expected 0.
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
}

// Turns a thrown Error into its text. A call that does not throw yields a marker that matches none
// of the expected messages, so a missing failure shows up as an ordinary mismatch.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

struct Vec2iCase {
  std::string text;
  Vec2i expected;
};

TEST(UtilityTest, ParseVec2iReadsBothPartsTrimmed) {
  // The last row holds both ends of the int range. The minimum is written as a subtraction because
  // the literal 2147483648 does not fit an int.
  const Vec2iCase cases[] = {
      {"12x7", {12, 7}},
      {"12 x 7", {12, 7}},
      {" -3x+4 ", {-3, 4}},
      {"0x0", {0, 0}},
      {"2147483647x-2147483648", {2147483647, -2147483647 - 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Utility::ParseVec2i(c.text, 'x')) << c.text;
}

struct ErrorCase {
  std::string text;
  std::string message;
};

TEST(UtilityTest, ParseVec2iFailuresCarryTheirMessages) {
  // The text is split at the first token only, so 1x2x3 gives x = 1 and the rest, 2x3, is refused
  // as y. A number one past the int maximum is an error and does not wrap round.
  const ErrorCase cases[] = {
      {"", "cannot parse vector2Int string :"},
      {"12,7", "cannot parse vector2Int string No token char:12,7 token:x"},
      {"ax7", "cannot parse vector2Int string invalid x:a"},
      {"x5", "cannot parse vector2Int string invalid x:"},
      {"1.5x2", "cannot parse vector2Int string invalid x:1.5"},
      {"2147483648x1", "cannot parse vector2Int string invalid x:2147483648"},
      {"1x2x3", "cannot parse vector2Int string invalid y:2x3"},
      {"1x", "cannot parse vector2Int string invalid y:"},
      {"1x 7 7", "cannot parse vector2Int string invalid y:7 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message, ErrorOf([&] { Utility::ParseVec2i(c.text, 'x'); })) << c.text;
}

TEST(UtilityTest, ParseVec3ReadsThreeDecimalNumbers) {
  EXPECT_EQ(Vec3(10, 0, -35.5f), Utility::ParseVec3("10x0x-35.5", 'x'));
  EXPECT_EQ(Vec3(1, 1.5f, 1), Utility::ParseVec3("1x1.5x1", 'x'));
  // A missing leading zero and an exponent are both accepted: 1e2 reads as 100.
  EXPECT_EQ(Vec3(0.5f, -0.25f, 100), Utility::ParseVec3(".5x-.25x1e2", 'x'));
  EXPECT_EQ(Vec3(1, 2, 3), Utility::ParseVec3("1;2;3", ';'));
}

TEST(UtilityTest, ParseVec3FailuresCarryTheirMessages) {
  // Unlike ParseVec2i, this one splits at each token and wants exactly three parts, and the
  // message names the number found. Text that reads as nan is refused, and so is 1e39, which is
  // beyond the largest float.
  const ErrorCase cases[] = {
      {"", "cannot parse vector3 string :"},
      {"1x2", "cannot parse vector3 string No token char:1x2 token:x token Length=2"},
      {"1x2x3x4", "cannot parse vector3 string No token char:1x2x3x4 token:x token Length=4"},
      {"ax2x3", "cannot parse vector3 string invalid x:a"},
      {"1xbx3", "cannot parse vector3 string invalid y:b"},
      {"1x2x", "cannot parse vector3 string invalid z:"},
      {"1x2x1,5", "cannot parse vector3 string invalid z:1,5"},
      {"1x2xnan", "cannot parse vector3 string invalid z:nan"},
      {"1x2x1e39", "cannot parse vector3 string invalid z:1e39"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message, ErrorOf([&] { Utility::ParseVec3(c.text, 'x'); })) << c.text;
}

struct SnapCase {
  Vec3 in;
  Vec3 out;
};

TEST(UtilityTest, ClampDirectionVectorRoundsHalvesToEven) {
  // A half goes to the even neighbour: 0.5 gives 0, 1.5 gives 2, -2.5 gives -2 and 3.5 gives 4.
  // The last two rows show the usual case, small rotation errors disappearing.
  const SnapCase cases[] = {
      {{0.5f, 1.5f, -2.5f}, {0, 2, -2}},          {{-0.5f, 2.5f, 3.5f}, {0, 2, 4}},
      {{0.49f, 0.51f, -0.51f}, {0, 1, -1}},       {{0.99999994f, 0, -4.4e-8f}, {1, 0, 0}},
      {{-1.0000001f, 0, 0.0000001f}, {-1, 0, 0}},
  };
  for (const auto& c : cases) ExpectExactly(c.out, Utility::ClampDirectionVector(c.in));
}

TEST(UtilityTest, ClampDirectionVector2KeepsTheDominantHorizontalAxis) {
  // The larger of |x| and |z| is kept and rounded, and the rest becomes 0. The result is not cut
  // to length 1: -1.5 gives -2.
  const SnapCase cases[] = {
      {{0.7f, 0, 0.7f}, {1, 0, 0}},    // a tie goes to x
      {{0.2f, 3, -0.9f}, {0, 0, -1}},  // y is dropped
      {{-1.5f, 7, 1}, {-2, 0, 0}},     // half to even
      {{0.3f, 0, -2.5f}, {0, 0, -2}}, {{-0.6f, 0, 0.1f}, {-1, 0, 0}},
  };
  for (const auto& c : cases) ExpectExactly(c.out, Utility::ClampDirectionVector2(c.in));
}

struct TurnCase {
  Vec3 from;
  float degrees;
  Vec3 to;
};

TEST(UtilityTest, RotatingAGridDirectionAndSnappingGivesAGridDirection) {
  // Positive degrees turn clockwise seen from above, so Forward by 90 is Right.
  const TurnCase cases[] = {
      {Vec3::Forward(), 90, Vec3::Right()}, {Vec3::Forward(), -90, Vec3::Left()}, {Vec3::Left(), -90, Vec3::Back()},
      {Vec3::Right(), 90, Vec3::Back()},    {Vec3::Back(), 90, Vec3::Left()},     {Vec3::Forward(), 180, Vec3::Back()},
  };
  for (const auto& c : cases) {
    ExpectExactly(c.to, Utility::ClampDirectionVector(GridDirection::Rotate(c.from, c.degrees)));
    // Close enough without snapping for the tolerant equality.
    EXPECT_EQ(c.to, GridDirection::Rotate(c.from, c.degrees));
  }
  // The second argument is relative to the first: turning right while heading Right gives Back.
  ExpectExactly(Vec3::Left(), GridDirection::Turn(Vec3::Forward(), Vec3::Left()));
  ExpectExactly(Vec3::Back(), GridDirection::Turn(Vec3::Right(), Vec3::Right()));
}

TEST(UtilityTest, DirectionWordsAreMatchedExactly) {
  Vec3 d;
  // Reading a word is strict about case and spaces, while Word allows a small error in the vector
  // and returns an empty string for a direction off the grid.
  EXPECT_TRUE(GridDirection::FromWord("Back", d));
  EXPECT_EQ(Vec3::Back(), d);
  EXPECT_FALSE(GridDirection::FromWord("back", d));
  EXPECT_FALSE(GridDirection::FromWord("Forward ", d));
  EXPECT_STREQ("Left", GridDirection::Word(Vec3(-1, 0, 1e-6f)));
  EXPECT_STREQ("", GridDirection::Word(Vec3(0.7f, 0, 0.7f)));
}

TEST(UtilityTest, DistanceIsManhattan) {
  // The sum of the two axis distances: 3 + 4 = 7.
  EXPECT_EQ(7.0f, Utility::Distance({0, 0}, {3, -4}));
  EXPECT_EQ(0.0f, Utility::Distance({5, 5}, {5, 5}));
  EXPECT_EQ(6.0f, Utility::Distance({-2, 1}, {2, -1}));
}

struct RemapCase {
  float value;
  float expected;
};

TEST(UtilityTest, RemapClampsAndMayFall) {
  // The output range comes first and may run downwards. 1.25 lies halfway between 1 and 1.5, so
  // the result is 90 - 0.5 * 29 = 75.5. Values outside the input range stop at 90 or 61.
  const RemapCase cases[] = {{1.25f, 75.5f}, {1, 90}, {0.5f, 90}, {1.5f, 61}, {2, 61}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.expected, Utility::Remap(90, 61, 1, 1.5f, c.value)) << c.value;
  EXPECT_FLOAT_EQ(0.25f, Utility::Remap(0, 1, 0, 4, 1));
  // An empty range never divides by zero.
  EXPECT_FLOAT_EQ(5, Utility::Remap(5, 9, 2, 2, 2));
  // With both input ends at 2, a value on the point gives the first output and a value above it
  // the second.
  EXPECT_FLOAT_EQ(9, Utility::Remap(5, 9, 2, 2, 2.5f));
}

TEST(UtilityTest, InverseRemapTakesMaxFirst) {
  // Here -0.75 maps to 1 and 0.25 to 0, so the result falls as the value rises: 0 is three
  // quarters of the way and gives 0.25.
  const RemapCase cases[] = {{-0.25f, 0.5f}, {-0.75f, 1}, {-1, 1}, {0.25f, 0}, {1, 0}, {0, 0.25f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.expected, Utility::InverseRemap(1, 0, -0.75f, 0.25f, c.value)) << c.value;
  }
}

}  // namespace
}  // namespace mr
