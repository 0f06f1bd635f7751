/*
 * Gives the math tests readable failure messages and tolerant comparisons for vectors, rotations
 * and colours. The stream operators stand in the namespace of the tests, where Google Test can use
 * them to print operands, and the comparison helpers return an AssertionResult that carries both
 * values into the message of EXPECT_TRUE or ASSERT_TRUE. All functions are inline so that several
 * test sources can include the header.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/math/Color.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace redline {

// Printing for failure messages.
inline std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace test {

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  const Vector3 d = actual - expected;
  // The tolerance is absolute and applies per component, not to the distance. A NaN component
  // fails, since comparing it with <= is false.
  if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Angle between the two rotations, in degrees, at most `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 1e-3f) {
  // Comparing components would be wrong here: q and -q are the same rotation, and the angle
  // between them is 0.
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by " << angle << " degrees";
}

// The default is ten times tighter than for vectors, and alpha counts like the other channels.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 1e-6f) {
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

}  // namespace test
}  // namespace redline
