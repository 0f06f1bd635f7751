#pragma once

#include <array>

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

namespace redline {

// A 4x4 matrix of 32-bit floats acting on column vectors: p' = M * p, so (A * B) applies B
// first. Stored column-major (m[column * 4 + row]), the layout glUniformMatrix4fv takes with
// transpose = GL_FALSE.
//
// World and object space are left-handed (+X right, +Y up, +Z forward), and a camera looks
// along its own +Z. OpenGL's clip space conventions assume a right-handed eye space whose
// camera looks along -Z. WorldToCamera bridges the two: it is the inverse of the camera's
// pose followed by a flip of z (scale (1, 1, -1)), so the eye space it produces is
// right-handed with the camera looking down -Z, and Perspective and Orthographic are the
// standard OpenGL projections (gluPerspective, glOrtho): a point at distance `near` in front
// of the camera lands on NDC z = -1, one at `far` on z = +1, +X right and +Y up on screen.
// The flip only reverses depth: x and y on screen are as the camera sees the world, so a
// triangle that looks clockwise from the camera is clockwise in NDC too (a renderer whose
// front faces are the clockwise ones sets glFrontFace(GL_CW)).
struct Matrix4x4 {
  std::array<float, 16> m{};  // column-major; all zero by default

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 FromColumns(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
    Matrix4x4 r;
    r.SetColumn(0, c0);
    r.SetColumn(1, c1);
    r.SetColumn(2, c2);
    r.SetColumn(3, c3);
    return r;
  }

  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  constexpr void SetColumn(int c, const Vector4& v) {
    m[c * 4] = v.x;
    m[c * 4 + 1] = v.y;
    m[c * 4 + 2] = v.z;
    m[c * 4 + 3] = v.w;
  }
  constexpr void SetRow(int r, const Vector4& v) {
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
  }
  // The translation part (column 3).
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  constexpr bool operator==(const Matrix4x4&) const = default;

  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);  // q is normalised first
  static Matrix4x4 Scale(const Vector3& s);
  // Translate(t) * Rotate(r) * Scale(s): scale, then rotate, then move; the object-to-world
  // matrix of a transform.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(const Vector4& v) const;
  // The point (w = 1) transformed, divided by the resulting w (projections included).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // The point transformed by the upper 3x4 part only (affine matrices; no division).
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // The direction (w = 0) transformed by the upper-left 3x3 part: no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  Matrix4x4 Transpose() const;
  float Determinant() const;
  // General inverse; the zero matrix when the matrix is singular (determinant 0).
  Matrix4x4 Inverse() const;
  // Inverse of an affine matrix (last row 0 0 0 1): inverts the 3x3 part and the translation.
  // Cheaper and more precise than Inverse for TRS matrices; zero when the 3x3 part is singular.
  Matrix4x4 InverseAffine() const;

  // The view matrix of a camera at `position` with `rotation` (world to right-handed eye
  // space, looking down -Z; see above): Scale(1, 1, -1) * TRS(position, rotation, 1)^-1.
  static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
  // OpenGL perspective projection (gluPerspective): vertical field of view in degrees,
  // aspect = width / height, near and far distances > 0. NDC z: near -> -1, far -> +1.
  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float near, float far);
  // OpenGL orthographic projection (glOrtho) of the eye-space box left..right, bottom..top,
  // and distances near..far in front of the camera. NDC z: near -> -1, far -> +1.
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far);
};

}  // namespace redline
