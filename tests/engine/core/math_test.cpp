/*
 * Pins down the conventions of the vector, quaternion and matrix types: angles are in degrees, a
 * positive turn about up takes forward to right, and depth grows along +z. Most tests apply a
 * rotation or matrix to a known vector and compare within a small tolerance, since float
 * trigonometry is not exact.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include "support/vec_expect.h"

namespace mr {
namespace {

TEST(MathTest, PositiveTurnAboutUpTurnsForwardIntoRight) {
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::Euler(0, -90, 0) * Vec3::Forward(), Vec3::Left());
  ExpectNear(Quat::AngleAxis(180, Vec3::Up()) * Vec3::Forward(), Vec3::Back());
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 expected;
  } cases[] = {
      {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{0, 450, 0}, {0, 90, 0}},
      {{30, 45, 10}, {30, 45, 10}}, {{0, 0, -15}, {0, 0, 345}}, {{0, 180, 0}, {0, 180, 0}},
  };
  for (const Case& c : cases) {
    // Angles come back wrapped into one turn: -90 reads as 270 and 450 as 90.
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    ExpectNear(e, c.expected, 1e-3f);
    EXPECT_GE(e.y, 0.0f);
    EXPECT_LT(e.y, 360.0f);
  }
}

TEST(MathTest, ComposedEulerAppliesZThenXThenY) {
  // z first, then x, then y: a point on +x is rolled up, then yawed.
  Quat q = Quat::Euler(0, 90, 90);
  // The order shows in the result: rolling first takes right to up, which the yaw leaves alone.
  // Yawing first would end at back.
  ExpectNear(q * Vec3::Right(), Vec3::Up());
  ExpectNear(Quat::Euler(90, 90, 0) * Vec3::Forward(), Vec3::Down());
}

TEST(MathTest, LookRotationFacesTheDirection) {
  // Directions must have length 1, because a rotated Forward has length 1 too.
  for (Vec3 d : {Vec3::Forward(), Vec3::Right(), Vec3::Left(), Vec3::Back(), Vec3(1, -1, 2).Normalized()}) {
    ExpectNear(Quat::LookRotation(d) * Vec3::Forward(), d);
  }
}

TEST(MathTest, VectorEqualityUsesTinySquaredDistance) {
  // The squared distances are about 1e-12 here and 1e-6 below; the limit for equality lies between
  // them.
  EXPECT_EQ(Vec3(1, 0, 0), Vec3(1.000001f, 0, 0));
  EXPECT_NE(Vec3(1, 0, 0), Vec3(1.001f, 0, 0));
}

TEST(MathTest, MatrixInverseUndoesTransform) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  Vec3 p{0.5f, -1, 7};
  ExpectNear(m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
}

TEST(MathTest, PerspectiveMapsNearAndFarToClipRange) {
  Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.5f, 100);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(MathTest, AnglesWrap) {
  EXPECT_FLOAT_EQ(Repeat360(-90), 270);
  EXPECT_FLOAT_EQ(Repeat360(720), 0);
  // The result is the signed shorter way from the first angle to the second, across 360 if need
  // be.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(MathTest, VectorSlerpFollowsTheGreatCircleAndBlendsTheLength) {
  Vec3 half = Vec3::Slerp({10, 0, 0}, {0, 0, 20}, 0.5f);
  // The length is blended apart from the direction: halfway between 10 and 20 is 15.
  EXPECT_NEAR(half.Magnitude(), 15.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(half, {1, 0, 0}), 45.0f, 1e-3f);
  Vec3 end = Vec3::Slerp({10, 0, 0}, {0, 0, 20}, 2.0f);  // clamped
  EXPECT_NEAR(end.z, 20.0f, 1e-4f);
  // A straight blend of opposite vectors would pass through zero here and have no direction.
  Vec3 across = Vec3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);  // opposite: still a unit turn of 90 degrees
  EXPECT_NEAR(across.Magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(across, {1, 0, 0}), 90.0f, 1e-2f);
}

TEST(MathTest, QuaternionLerpTakesTheShorterWayAndStaysUnit) {
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 350, 0);
  Quat mid = Quat::Lerp(a, b, 0.5f);
  // 10 and 350 degrees are 20 apart through 0, so the middle is 0, not 180. Averaging the
  // components alone would give a squared length near 0.992, so the result must be normalised.
  EXPECT_NEAR(Quat::Angle(mid, Quat::Identity()), 0.0f, 1e-2f);
  EXPECT_NEAR(Quat::Dot(mid, mid), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace mr
