// Component-wise comparison of vectors with a tolerance, for tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace mr {

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace mr
