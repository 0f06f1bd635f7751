#pragma once

#include <cmath>

#include "core/math/Vector2.h"

namespace redline {

// A point or direction in 32-bit float; +X right, +Y up, +Z forward (a left-handed frame).
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // A 2D vector in the XY plane.
  explicit constexpr Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact comparison; MathUtil::Approximately compares with a tolerance.
  constexpr bool operator==(const Vector3&) const = default;

  // The x and y components.
  constexpr Vector2 XY() const { return {x, y}; }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  Vector3 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The usual component formula. In our left-handed frame Cross(Right, Up) = Forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  // Unsigned angle between the two directions in degrees, 0..180; 0 when either is (near) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // The angle from `from` to `to` about `axis`, in degrees, -180..180: positive when the turn
  // is a positive rotation about the axis (about Up, +Z towards +X is positive).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // The vector shortened to at most maxLength.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // The part of v along onNormal (zero when onNormal is near zero), and the rest.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
  // Mirror of a direction in the plane with the given unit normal.
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
  }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  float c = Dot(from, to) / denominator;
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  return std::acos(c) * (180.0f / 3.14159265358979323846f);
}

inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  const Vector3 c = Cross(from, to);
  return Dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr > maxLength * maxLength) {
    const float m = std::sqrt(sqr);
    return v * (maxLength / m);
  }
  return v;
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqr = onNormal.SqrMagnitude();
  if (sqr < 1e-15f) return Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

}  // namespace redline
