/*
 * Pins down the arithmetic, geometry and axis conventions of the vector types with small inputs
 * whose answers can be worked out by hand. Forward is +Z in a left-handed frame, and the cross
 * product and signed angle tests fix the matching signs. Zero or nearly zero vectors have defined
 * results instead of NaN. Tolerant comparisons appear mainly for lengths, angles and projections,
 * where rounding may enter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

namespace redline {
namespace {

using test::VectorNear;

TEST(Vector3, Arithmetic) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(v + Vector3(1, 1, 1), (Vector3{2, 3, 4}));
  EXPECT_EQ(v - Vector3(1, 1, 1), (Vector3{0, 1, 2}));
  EXPECT_EQ(-v, (Vector3{-1, -2, -3}));
  EXPECT_EQ(v * 2.0f, (Vector3{2, 4, 6}));
  EXPECT_EQ(2.0f * v, (Vector3{2, 4, 6}));
  EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1, 1.5f}));
  // The compound operators chain on one vector: {2,3,4}, then {2,2,4}, then {4,4,8}, and finally
  // {1,1,2}.
  v += Vector3{1, 1, 1};
  v -= Vector3{0, 1, 0};
  v *= 2.0f;
  v /= 4.0f;
  EXPECT_EQ(v, (Vector3{1, 1, 2}));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
  // Min and Max work per component, so the result can mix both inputs rather than being the
  // shorter or longer vector.
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), (Vector3{1, 2, 3}));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), (Vector3{4, 5, 6}));
  EXPECT_EQ(Vector3(Vector2{1, 2}, 3), (Vector3{1, 2, 3}));
  EXPECT_EQ((Vector3{1, 2, 3}).XY(), (Vector2{1, 2}));
}

TEST(Vector3, LengthsAndNormalising) {
  EXPECT_FLOAT_EQ((Vector3{3, 4, 12}).Magnitude(), 13.0f);
  EXPECT_FLOAT_EQ((Vector3{3, 4, 12}).SqrMagnitude(), 169.0f);
  EXPECT_TRUE(VectorNear((Vector3{0, 0, 5}).Normalized(), Vector3::Forward()));
  // A length of 1e-6 already counts as zero, so tiny vectors give zero instead of a direction made
  // of noise.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::Zero());
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3, DotAndCrossOnOurAxes) {
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
  // Left-handed frame: right x up = forward, up x forward = right, forward x right = up.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  // Operand order matters: swapping the two would give Left.
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector3, Angles) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f);
  // Length must not affect the angle. A cosine rounded above 1 would turn an arccosine into NaN,
  // so the parallel case is worth its own check.
  EXPECT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Forward() * 3.0f), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Forward()), 0.0f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
  // About Up, +Z towards +X is positive.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
}

TEST(Vector3, ClampProjectReflect) {
  // The length is 5, so the vector is scaled by 2.5 / 5; one already within the limit stays as it
  // is.
  EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), (Vector3{3, 4, 0}));
  // The target need not be a unit vector: 6 / 4 = 1.5 times {0,2,0} gives {0,3,0}.
  EXPECT_TRUE(VectorNear(Vector3::Project({2, 3, 4}, {0, 2, 0}), {0, 3, 0}));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
  EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::Up()), {2, 0, 4}));
  // The dot product with the normal is -1, so twice the normal is added: {1,-1,0} + {0,2,0}.
  EXPECT_TRUE(VectorNear(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
}

TEST(Vector2, Basics) {
  Vector2 v{3, 4};
  EXPECT_FLOAT_EQ(v.Magnitude(), 5.0f);
  EXPECT_TRUE(std::fabs(v.Normalized().x - 0.6f) < 1e-6f);
  EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
  EXPECT_EQ(2.0f * v, (Vector2{6, 8}));
  // Factors of one half are exact in binary, so the round trip loses nothing.
  v *= 0.5f;
  v /= 0.5f;
  EXPECT_EQ(v, (Vector2{3, 4}));
  EXPECT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.0f);
  EXPECT_EQ(Vector2::Scale({1, 2}, {3, 4}), (Vector2{3, 8}));
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
  EXPECT_EQ(Vector2::Min({1, 4}, {3, 2}), (Vector2{1, 2}));
  EXPECT_EQ(Vector2::Max({1, 4}, {3, 2}), (Vector2{3, 4}));
  EXPECT_EQ(Vector2::Up(), (Vector2{0, 1}));
}

TEST(Vector4, Basics) {
  const Vector4 v{1, 2, 3, 4};
  EXPECT_EQ(v + v, (Vector4{2, 4, 6, 8}));
  EXPECT_EQ(v * 2.0f - v, v);
  EXPECT_EQ(Vector4::Dot(v, v), 30.0f);
  EXPECT_EQ(Vector4(Vector3{1, 2, 3}, 1), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(v.XYZ(), (Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ((Vector4{2, 0, 0, 0}).Normalized().x, 1.0f);
  EXPECT_EQ(Vector4::Scale(v, v), (Vector4{1, 4, 9, 16}));
}

}  // namespace
}  // namespace redline
