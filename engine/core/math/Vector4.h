/*
 * Provides a four-component value type in which w takes part in every arithmetic operation exactly
 * like x, y and z. Its lengths, dot products and comparisons include w as well. Conversion from
 * Vector3 must be explicit and chooses w, while XYZ goes back by discarding it.
 */
#pragma once

#include <cmath>

#include "core/math/Vector3.h"

namespace redline {

// Four 32-bit floats: homogeneous points (w = 1) and directions (w = 0), shader parameters.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w defaults to 0, which makes a direction; pass 1 for a point. Being explicit, it keeps a
  // Vector3 from turning into a direction unnoticed.
  explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  // The w convention carries through: point minus point has w = 0, a direction, and point plus
  // direction keeps w = 1.
  constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  // Scales w too, so a homogeneous point stays the same point after division by w: (1, 2, 3, 1) *
  // 2 is (2, 4, 6, 2), whose XYZ() is (2, 4, 6).
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
  constexpr bool operator==(const Vector4&) const = default;

  // The x, y and z components (w dropped, no division).
  constexpr Vector3 XYZ() const { return {x, y, z}; }

  // Includes w, so the point (0, 0, 0, 1) has length 1; take XYZ() first for a spatial length.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  Vector4 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }

  // Equals the Vector3 dot product when either w is 0. With a plane (0, 1, 0, -2) and the point
  // (5, 3, 7, 1) it gives 3 - 2 = 1, the height above y = 2.
  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
};

constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

}  // namespace redline
