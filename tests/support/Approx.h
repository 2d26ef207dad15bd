// One approximate-equality helper for floats in tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace testing_support {
inline constexpr float Tolerance = 1e-3f;
// Each axis is compared on its own and a difference equal to `tol` still passes; a NaN coordinate
// fails. The failure text prints both points.
inline ::testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float tol = Tolerance) {
  if (std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ") != (" << b.X << ", " << b.Y << ")";
}
}  // namespace testing_support
