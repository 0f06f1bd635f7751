/*
 * Checks a 4x4 float matrix on three levels: its storage order, its use as an affine transform,
 * and the view and projection matrices of a camera. Vectors are columns on the right, so in a
 * product the rightmost matrix acts first. World space looks along +Z while eye space looks along
 * -Z; WorldToCamera makes that flip, and the projection tests therefore multiply projection by
 * view before feeding in world points. Expected values come from quaternions, from products of
 * simpler matrices or from plain geometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "core/math/Matrix4x4.h"

namespace redline {
namespace {

using test::VectorNear;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    // The reported index counts down the columns: element 12 is row 0 of column 3.
    if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Element (row, column) is stored at column * 4 + row, so the translation in column 3 starts at
  // 12. Code that hands the raw array on depends on this order.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(t.GetPosition(), (Vector3{1, 2, 3}));
  Matrix4x4 m;
  m.SetRow(1, {1, 2, 3, 4});
  // The call operator takes the row first; row 1, column 2 is stored at index 9.
  EXPECT_EQ(m(1, 2), 3.0f);
  EXPECT_EQ(Matrix4x4::FromColumns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), Matrix4x4::Identity());
}

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenMove) {
  const Vector3 t{1, -2, 5};
  const Quaternion r = Quaternion::Euler(20, 75, -40);
  // The scale differs per axis, so swapping scale and rotation would change the result.
  const Vector3 s{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(t, r, s);
  EXPECT_TRUE(MatrixNear(trs, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
  const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.25f, 9}};
  for (const Vector3& p : points) {
    EXPECT_TRUE(VectorNear(trs.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p), 1e-4f)) << p;
    // MultiplyPoint also divides by w. An affine matrix leaves w at 1, so it agrees with the 3x4
    // form here.
    EXPECT_TRUE(VectorNear(trs.MultiplyPoint(p), t + r * Vector3::Scale(s, p), 1e-4f)) << p;
    // Directions take rotation and scale but no translation.
    EXPECT_TRUE(VectorNear(trs.MultiplyVector(p), r * Vector3::Scale(s, p), 1e-4f)) << p;
  }
}

TEST(Matrix4x4, RotateAgreesWithTheQuaternion) {
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(VectorNear(Matrix4x4::Rotate(q).MultiplyVector(Vector3::Forward()), Vector3::Right()));
  const Quaternion p = Quaternion::Euler(33, -12, 140);
  const Vector3 v{0.5f, 1, -2};
  EXPECT_TRUE(VectorNear(Matrix4x4::Rotate(p).MultiplyVector(v), p * v));
}

TEST(Matrix4x4, InversesUndoTheTransform) {
  const Matrix4x4 trs = Matrix4x4::TRS({3, 1, -7}, Quaternion::Euler(10, 200, 30), {2, 3, 0.5f});
  EXPECT_TRUE(MatrixNear(trs * trs.Inverse(), Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(MatrixNear(trs * trs.InverseAffine(), Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(MatrixNear(trs.Inverse(), trs.InverseAffine(), 1e-5f));
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  // Only the general inverse applies: a perspective matrix does not have the bottom row 0, 0, 0, 1
  // that an affine inverse relies on.
  EXPECT_TRUE(MatrixNear(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f));
  // A scale of 0 flattens space and has no inverse. Both functions answer with the zero matrix
  // instead of infinities, so callers can test for it.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).InverseAffine(), Matrix4x4::Zero());
  // A rotation has determinant 1 and translation adds nothing, which leaves the scales: 2 * 3 *
  // 0.5 = 3.
  EXPECT_NEAR(trs.Determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4x4, TransposeAndMultiply) {
  Matrix4x4 a;
  // Sixteen different values make a swapped row and column visible.
  for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i + 1);
  EXPECT_EQ(a.Transpose().Transpose(), a);
  EXPECT_EQ(a.Transpose()(0, 1), a(1, 0));
  EXPECT_EQ(a * Matrix4x4::Identity(), a);
  EXPECT_EQ(Matrix4x4::Identity() * a, a);
  const Vector4 v{1, 0, 0, 0};
  EXPECT_EQ(a * v, a.GetColumn(0));
}

TEST(Matrix4x4, WorldToCameraLooksDownMinusZ) {
  // A camera at (0, 0, -10) looking along world +Z (identity rotation).
  const Matrix4x4 view = Matrix4x4::WorldToCamera({0, 0, -10}, Quaternion::Identity());
  EXPECT_TRUE(VectorNear(view.MultiplyPoint3x4({0, 0, 0}), {0, 0, -10}));  // 10 in front: eye z -10
  EXPECT_TRUE(VectorNear(view.MultiplyPoint3x4({1, 2, -10}), {1, 2, 0}));   // right stays right, up stays up
  // A camera turned to world +X: the world point ahead of it is in front (-Z in eye space).
  const Matrix4x4 turned = Matrix4x4::WorldToCamera({0, 0, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(VectorNear(turned.MultiplyPoint3x4({5, 0, 0}), {0, 0, -5}));
  EXPECT_TRUE(VectorNear(turned.MultiplyPoint3x4({0, 0, -1}), {1, 0, 0}));  // world -Z is the camera's right
  const Matrix4x4 pose = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(10, 20, 30), Vector3::One());
  // The inverse pose brings world points into camera space first; the scale on its left then
  // negates Z. In the other order it would flip world Z.
  EXPECT_TRUE(MatrixNear(Matrix4x4::WorldToCamera({4, 5, 6}, Quaternion::Euler(10, 20, 30)),
                         Matrix4x4::Scale({1, 1, -1}) * pose.InverseAffine()));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  const float near = 0.5f, far = 100.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, near, far);
  const Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3::Zero(), Quaternion::Identity());
  const Matrix4x4 viewProjection = p * view;
  // Depth runs from -1 to 1 after the division by w, so the near plane gives -1, not 0.
  EXPECT_NEAR(viewProjection.MultiplyPoint({0, 0, near}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(viewProjection.MultiplyPoint({0, 0, far}).z, 1.0f, 1e-4f);
  // 90 degrees vertically: at distance 10, y = 10 is the top edge; aspect 2: x = 20 the right edge.
  const Vector3 corner = viewProjection.MultiplyPoint({20, 10, 10});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  const Vector3 left = viewProjection.MultiplyPoint({-20, 0, 10});
  EXPECT_NEAR(left.x, -1.0f, 1e-5f);
  // Depth grows with distance.
  EXPECT_LT(viewProjection.MultiplyPoint({0, 0, 2}).z, viewProjection.MultiplyPoint({0, 0, 3}).z);
}

TEST(Matrix4x4, OrthographicMapsTheBox) {
  // The arguments are left, right, bottom, top, near and far.
  const Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -3, 3, 0.1f, 50);
  const Matrix4x4 view = Matrix4x4::WorldToCamera(Vector3::Zero(), Quaternion::Identity());
  const Matrix4x4 vp = o * view;
  EXPECT_TRUE(VectorNear(vp.MultiplyPoint({4, 3, 0.1f}), {1, 1, -1}));
  EXPECT_TRUE(VectorNear(vp.MultiplyPoint({-4, -3, 50}), {-1, -1, 1}));
  // Depth is linear here, unlike in perspective, so the midpoint (0.1 + 50) / 2 = 25.05 maps to 0.
  EXPECT_TRUE(VectorNear(vp.MultiplyPoint({0, 0, 25.05f}), {0, 0, 0}));
}

}  // namespace
}  // namespace redline
