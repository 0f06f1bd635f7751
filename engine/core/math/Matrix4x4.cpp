/*
 * Builds transform, view and projection matrices, multiplies them and inverts them. Elements are
 * addressed as (row, column) except in Adjugate, which works on the raw column-major array.
 * Translations sit in column 3, so products apply the right-hand factor first; TRS and
 * WorldToCamera depend on that order. The view matrix comes from the Rotate, Translate and Scale
 * builders, and its flipped z is what the two projections expect. Both inverses return the zero
 * matrix as their failure value, which callers can test for.
 */
#include "core/math/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace redline {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
  Matrix4x4 r = Identity();
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
  // The formulas below give a pure rotation only for a unit quaternion; any other length would
  // distort the axes.
  const Quaternion q = rotation.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r = Identity();
  // For 90 degrees about Y, yy and wy are both 0.5, so r(0, 0) is 0, r(0, 2) is 1 and r(2, 0) is
  // -1: +Z turns to +X.
  r(0, 0) = 1.0f - 2.0f * (yy + zz);
  r(0, 1) = 2.0f * (xy - wz);
  r(0, 2) = 2.0f * (xz + wy);
  r(1, 0) = 2.0f * (xy + wz);
  r(1, 1) = 1.0f - 2.0f * (xx + zz);
  r(1, 2) = 2.0f * (yz - wx);
  r(2, 0) = 2.0f * (xz - wy);
  r(2, 1) = 2.0f * (yz + wx);
  r(2, 2) = 1.0f - 2.0f * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  // The matrix starts as all zeros, so w has to be carried through explicitly.
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& rotation, const Vector3& s) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    // Scaling the columns equals multiplying by Scale(s) on the right, without a full matrix
    // product. Scaling the rows would apply the scale after the rotation. The translation is
    // written afterwards and stays unscaled.
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // The result is built in a separate matrix, so either operand may also be the destination of the
  // assignment.
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  // After Perspective, w is the distance in front of the camera: a point 10 away has its x and y
  // divided by 10. The resulting w must not be 0.
  return Vector3{r.x, r.y, r.z} / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  // Equals MultiplyPoint when the last row is 0 0 0 1; that row is never read, so a projection
  // would lose its divide.
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  // Scale in the matrix also changes the vector's length. InverseAffine relies on column 3 being
  // ignored here.
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
  return r;
}

namespace {
// Cofactor matrix (transposed: the adjugate) of a 4x4 column-major array, and the determinant.
float Adjugate(const std::array<float, 16>& m, std::array<float, 16>& inv) {
  // Each entry is a signed 3x3 minor stored at its transposed place, so inv * m equals the
  // determinant times identity. inv must be a different array from m, because m is still read
  // after the first entries are written.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Row 0 of the adjugate times column 0 of m, which reuses the minors above instead of expanding
  // again.
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}
}  // namespace

float Matrix4x4::Determinant() const {
  std::array<float, 16> inv{};
  return Adjugate(m, inv);
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  const float det = Adjugate(m, r.m);
  // The finite test also rejects overflow and NaN. Only an exact 0 counts as singular, but tiny
  // scales can underflow to it: a uniform scale of 1e-16 has determinant 1e-48, below the smallest
  // float.
  if (det == 0.0f || !std::isfinite(det)) return Zero();
  const float invDet = 1.0f / det;
  for (float& v : r.m) v *= invDet;
  return r;
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  const Matrix4x4& a = *this;
  // Inverse of the 3x3 part by cofactors.
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  // The swapped order of the products already contains the cofactor's minus sign, so det below is
  // a plain sum along row 0.
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (det == 0.0f || !std::isfinite(det)) return Zero();
  const float s = 1.0f / det;
  // Starting from identity supplies the last row 0 0 0 1. The input's last row is assumed to be
  // the same and is not checked.
  Matrix4x4 r = Identity();
  r(0, 0) = c00 * s;
  // Cofactors go in transposed: those of row 0 fill column 0, those of row 1 fill column 1, and so
  // on.
  r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * s;
  r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * s;
  r(1, 0) = c01 * s;
  r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * s;
  r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * s;
  r(2, 0) = c02 * s;
  r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * s;
  r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * s;
  // Undoing p' = A p + t gives p = A^-1 p' - A^-1 t, so the old translation passes through the
  // inverted 3x3 part first. With scale 2 and translation (4, 0, 0), the new translation is (-2,
  // 0, 0).
  const Vector3 t = r.MultiplyVector(a.GetPosition());
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
  // The inverse pose: rotate by the conjugate, after moving by -position.
  const Matrix4x4 inverseRotation = Rotate(rotation.Normalized().Inverse());
  const Matrix4x4 inversePose = inverseRotation * Translate(-position);
  // The flip comes last, in camera space. For an unrotated camera at (0, 0, -10), the world origin
  // moves to z = 10 and then to -10, in front of a camera looking down -Z.
  return Scale({1.0f, 1.0f, -1.0f}) * inversePose;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float near, float far) {
  // Cotangent of half the field of view: 90 degrees gives 1, and narrower angles give more, which
  // magnifies the image.
  const float f = 1.0f / std::tan(fieldOfViewDegrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two terms are -2 and -3. Eye z = -1 gives -1 / 1 = -1 and z = -3
  // gives 3 / 3 = 1, but the midpoint z = -2 gives 0.5, so depth is not linear. near and far must
  // differ.
  r(2, 2) = (far + near) / (near - far);
  r(2, 3) = 2.0f * far * near / (near - far);
  // Copies -z into w, which makes the later division by w shrink distant points.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
  Matrix4x4 r = Identity();
  // Each pair of bounds must differ, since their difference is a divisor. With left 0 and right
  // 800, x = 0 maps to -1 and x = 800 to 2 - 1 = 1.
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (far - near);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  // w stays 1, so depth is linear here: with near 1 and far 3, eye z = -2 lands on 0.
  r(2, 3) = -(far + near) / (far - near);
  return r;
}

}  // namespace redline
