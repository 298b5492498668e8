// Faces pressed against a neighbour's are found only where the other side's faces cover them
// whole: two touching boxes lose their touching sides, a shorter box only its own, a face half
// covered or merely near keeps its place, and so do coplanar faces turned the same way (a
// decal), tilted faces, and a face against triangles of the other side that are not the two
// halves of one rectangle.
#include "engine/render/pressed_faces.h"

#include <gtest/gtest.h>

#include <vector>

namespace mr {
namespace {

using Triangles = std::vector<PressedFaces::Triangle>;

/// The ten upright faces' triangles of a box (no top or bottom), from corner lo to corner hi,
/// wound so that Cross(b - a, c - a) points out of the box.
void AddBoxSides(Triangles& out, Vec3 lo, Vec3 hi) {
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    out.push_back({a, b, c});
    out.push_back({a, c, d});
  };
  quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});  // -x
  quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});  // +x
  quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});  // -z
  quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});  // +z
}

int Count(const std::vector<bool>& pressed, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from; i < to; ++i)
    n += pressed[i];
  return n;
}

TEST(PressedFacesTest, OnlyFacesTheOtherSideCoversWholeArePressed) {
  struct Case {
    const char* what;
    Vec3 lo, hi;         // the second box (the first is 0..2 x 0..1 x 0..2)
    int first, second;   // pressed triangles of each box
  };
  const Case cases[] = {
      {"a neighbour of the same size", {2, 0, 0}, {4, 1, 2}, 2, 2},
      {"a lower neighbour: only its side is covered", {2, 0, 0}, {4, 0.5f, 2}, 0, 2},
      {"a neighbour half along the side", {2, 0, 1}, {4, 1, 3}, 0, 0},
      {"a neighbour a hair away still touches", {2.0005f, 0, 0}, {4, 1, 2}, 2, 2},
      {"a neighbour a gap away", {2.01f, 0, 0}, {4, 1, 2}, 0, 0},
      {"a neighbour off to the side", {2, 0, 2}, {4, 1, 4}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Triangles t;
    AddBoxSides(t, {0, 0, 0}, {2, 1, 2});
    size_t split = t.size();
    AddBoxSides(t, c.lo, c.hi);
    std::vector<bool> pressed = PressedFaces::Find(t);
    ASSERT_EQ(pressed.size(), t.size());
    EXPECT_EQ(Count(pressed, 0, split), c.first);
    EXPECT_EQ(Count(pressed, split, t.size()), c.second);
  }
}

TEST(PressedFacesTest, AFaceCoveredByTwoNeighboursTogetherIsPressed) {
  // A lot's long side against two road pieces, each half its length.
  Triangles t;
  AddBoxSides(t, {0, 0, 0}, {2, 0.1f, 4});
  size_t lot = t.size();
  AddBoxSides(t, {2, 0, 0}, {4, 0.1f, 2});
  AddBoxSides(t, {2, 0, 2}, {4, 0.1f, 4});
  std::vector<bool> pressed = PressedFaces::Find(t);
  EXPECT_EQ(Count(pressed, 0, lot), 2);             // the lot's +x side
  EXPECT_EQ(Count(pressed, lot, t.size()), 4 + 4);  // both pieces' -x sides and the sides they share
}

TEST(PressedFacesTest, DecalsTiltedFacesAndLoneTrianglesPressNothing) {
  Triangles t;
  AddBoxSides(t, {0, 0, 0}, {2, 1, 2});
  size_t box = t.size();
  // A sign on the +x side, turned the same way.
  t.push_back({{2, 0.2f, 0.2f}, {2, 0.8f, 0.2f}, {2, 0.8f, 1.8f}});
  t.push_back({{2, 0.2f, 0.2f}, {2, 0.8f, 1.8f}, {2, 0.2f, 1.8f}});
  // Half of a -x face against the +x side: a lone triangle covers no rectangle.
  t.push_back({{2, 0, 0}, {2, 0, 2}, {2, 1, 2}});
  // A tilted face through the -z side.
  t.push_back({{0, 0, 0}, {1, 1, 0.01f}, {2, 0, 0}});
  // Against the -x side, two triangles that hold all four corners of its box between them but
  // leave a notch, being cut along different diagonals.
  t.push_back({{0, 0, 0}, {0, 1, 0}, {0, 1, 2}});
  t.push_back({{0, 1, 0}, {0, 1, 2}, {0, 0, 2}});
  std::vector<bool> pressed = PressedFaces::Find(t);
  EXPECT_EQ(Count(pressed, 0, box), 0);
  // The lone triangle and the notched pair: the box's sides cover them.
  EXPECT_EQ(Count(pressed, box, t.size()), 3);
}

}  // namespace
}  // namespace mr
