/*
 * Checks curves that map a progress value t to an output, and a cubic Bezier path through space.
 * Two tables drive many of the checks: one compares single outputs with worked values, the other
 * feeds parameter lists that a curve must accept or refuse. Each row builds its own curve, so
 * parameters set in one case cannot leak into another. The remaining tests cover what a single
 * value can't show, such as where the overshoot peaks and whether a refused list leaves a curve
 * unchanged.
 */
#include "game/cars/interpolator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/error.h"
#include "game/cars/bezier_curve_interpolator.h"
#include "support/vec_expect.h"

namespace mr {
namespace {

struct CurveCase {
  const char* name;
  std::shared_ptr<Interpolator> curve;
  float t;
  float expected;
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, GiveTheWorkedValues) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve->GetInterpolation(c.t), c.expected, 1e-6f) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Interpolators, CurveValues,
    ::testing::Values(CurveCase{"overshoot", std::make_shared<OvershootInterpolator>(), 0, 0},
                      CurveCase{"overshoot", std::make_shared<OvershootInterpolator>(), 0.25f, 0.859375f},
                      CurveCase{"overshoot", std::make_shared<OvershootInterpolator>(), 0.5f, 1.125f},
                      CurveCase{"overshoot", std::make_shared<OvershootInterpolator>(), 1, 1},
                      CurveCase{"accelerate", std::make_shared<AccelerateInterpolator>(), 0.5f, 0.25f},
                      CurveCase{"accelerate x3", std::make_shared<AccelerateInterpolator>(3.0f), 0.5f, 0.015625f},
                      CurveCase{"decelerate", std::make_shared<DecelerateInterpolator>(), 0.5f, 0.75f},
                      CurveCase{"decelerate x2", std::make_shared<DecelerateInterpolator>(2.0f), 0.5f, 0.9375f},
                      CurveCase{"bounce", std::make_shared<BounceInterpolator>(), 0.25f, 0.75f},
                      CurveCase{"bounce", std::make_shared<BounceInterpolator>(), 0.5f, 1},
                      CurveCase{"bounce", std::make_shared<BounceInterpolator>(), 1, 0},
                      CurveCase{"accelerate-decelerate", std::make_shared<AccelerateDecelerateInterpolator>(), 0.5f,
                                0.5f},
                      CurveCase{"throttle", std::make_shared<ThrottleInterpolator>(), 1, 4}));

TEST(OvershootInterpolator, PeaksNearFiveNinthsAndALargerTensionOvershootsFurther) {
  OvershootInterpolator two;
  float peak = 0, peakT = 0;
  // 900 steps put a sample right at 5/9, where i = 500 and the slope of the tension 2 curve is
  // zero.
  for (int i = 0; i <= 900; ++i) {
    float t = static_cast<float>(i) / 900;
    if (two.GetInterpolation(t) > peak) {
      peak = two.GetInterpolation(t);
      peakT = t;
    }
  }
  EXPECT_NEAR(peakT, 5.0f / 9.0f, 0.002f);
  EXPECT_NEAR(peak, 1.1317f, 0.0005f);
  OvershootInterpolator four(4);
  // At 0.45, tension 4 gives 0.3025 * 1.25 + 1, about 1.378, above the 1.1317 peak of tension 2.
  EXPECT_GT(four.GetInterpolation(0.45f), two.GetInterpolation(5.0f / 9.0f));
  EXPECT_FLOAT_EQ(four.GetInterpolation(1), 1);
}

TEST(AccelerateInterpolator, SetParametersChangesTheExponent) {
  AccelerateInterpolator curve;
  curve.SetParameters({3});
  EXPECT_FLOAT_EQ(curve.factor, 3);
  // The doubled factor is the exponent in use, so it has to be refreshed along with the factor; a
  // stale 2 would give 0.25 below.
  EXPECT_FLOAT_EQ(curve.doubleFactor, 6);
  EXPECT_NEAR(curve.GetInterpolation(0.5f), 0.015625f, 1e-7f);
}

struct ParameterCase {
  const char* name;
  std::shared_ptr<Interpolator> curve;
  std::vector<float> parameters;
  const char* message;  // nullptr: accepted
};

class ParameterRules : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterRules, AcceptExactlyTheirCount) {
  const ParameterCase& c = GetParam();
  if (!c.message) {
    EXPECT_NO_THROW(c.curve->SetParameters(c.parameters)) << c.name;
    return;
  }
  try {
    c.curve->SetParameters(c.parameters);
    FAIL() << c.name << " accepted " << c.parameters.size() << " values";
  } catch (const Error& e) {
    // A message without text asks only that an Error is thrown, whatever it says.
    if (*c.message) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Interpolators, ParameterRules,
    ::testing::Values(ParameterCase{"overshoot none",
                                    std::make_shared<OvershootInterpolator>(),
                                    {},
                                    "invalid parameter settings for OvershootInterpolator."},
                      ParameterCase{"overshoot two",
                                    std::make_shared<OvershootInterpolator>(),
                                    {1, 2},
                                    "invalid parameter settings for OvershootInterpolator."},
                      ParameterCase{"overshoot one", std::make_shared<OvershootInterpolator>(), {3}, nullptr},
                      ParameterCase{"accelerate none", std::make_shared<AccelerateInterpolator>(), {}, ""},
                      ParameterCase{"decelerate two", std::make_shared<DecelerateInterpolator>(), {1, 2}, ""},
                      ParameterCase{"decelerate one", std::make_shared<DecelerateInterpolator>(), {2}, nullptr},
                      ParameterCase{"accelerate-decelerate",
                                    std::make_shared<AccelerateDecelerateInterpolator>(),
                                    {},
                                    "invalid parameter settings for AccelerateDecelerateInterpolator."},
                      ParameterCase{"bounce",
                                    std::make_shared<BounceInterpolator>(),
                                    {1},
                                    "no parameter required for BounceInterpolator"},
                      ParameterCase{"throttle",
                                    std::make_shared<ThrottleInterpolator>(),
                                    {},
                                    "no parameter required for ThrottleInterpolator"}));

TEST(OvershootInterpolator, ARefusedParameterListKeepsTheTension) {
  // Starting from 3 rather than the default 2 shows that a refusal neither resets the tension nor
  // stores part of the list.
  OvershootInterpolator curve(3);
  EXPECT_THROW(curve.SetParameters({}), Error);
  EXPECT_FLOAT_EQ(curve.tension, 3);
  EXPECT_THROW(curve.SetParameters({1, 2}), Error);
  EXPECT_FLOAT_EQ(curve.tension, 3);
}

TEST(BezierCurveInterpolator, RunsFromTheFirstToTheLastPointThroughTheWeightedMiddle) {
  BezierCurveInterpolator curve;
  Vec3 p0{0, 0, 0}, p1{1, 0, 2}, p2{3, 1, 2}, p3{4, 0, 0};
  curve.SetCurvePoints(p0, p1, p2, p3);
  ExpectNear(curve.GetBezierPoint(0), p0, 1e-6f);
  ExpectNear(curve.GetBezierPoint(1), p3, 1e-6f);
  // At the middle the weights are 1, 3, 3, 1 over 8, giving (2, 0.375, 1.5). At 1.1 they become
  // -0.001, 0.033, -0.363 and 1.331, which still add up to 1.
  ExpectNear(curve.GetBezierPoint(0.5f), (p0 + p1 * 3 + p2 * 3 + p3) / 8, 1e-6f);
  // Not clamped: beyond the end it carries on along the last tangent.
  ExpectNear(curve.GetBezierPoint(1.1f), Vec3(4.268f, -0.363f, -0.66f), 1e-4f);
}

}  // namespace
}  // namespace mr
