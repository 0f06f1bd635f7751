#pragma once

#include "core/math/Vector3.h"

namespace redline {

// Rotation as a unit quaternion, in 32-bit float. Angles in the API are degrees.
// The standard quaternion formulas on our left-handed axes (+X right, +Y up, +Z forward):
// a positive angle about Y turns +Z towards +X, about X turns +Y towards +Z, about Z turns
// +X towards +Y.
// Euler(x, y, z) applies z about Z, then x about X, then y about Y (q = qY * qX * qZ).
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Rotation of `degrees` about `axis` (any length); identity for a (near) zero axis.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // Rotation that turns +Z along `forward` and +Y towards `up` made orthogonal to it.
  // A (near) zero forward gives identity (keep the current rotation at the call site if that
  // is what the caller means). When forward is parallel to up (or up is zero), the result is
  // the shortest-arc rotation from +Z to forward, FromToRotation(Forward, forward).
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // Shortest-arc rotation turning direction `from` onto direction `to` (any lengths).
  // Identity when either is (near) zero. Opposite directions: half a turn about the axis
  // perpendicular to `from` that is nearest to Up (Up itself when from is horizontal, so +Z
  // to -Z turns about Y); for a vertical `from`, about X.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  // Spherical interpolation along the shorter arc; t clamped to [0, 1] (NaN counts as 0).
  // t <= 0 gives a and t >= 1 gives b exactly; the result in between is normalised.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  // The same without clamping: t outside [0, 1] goes on past the ends along the same arc.
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation (nlerp) along the shorter arc; t clamped to [0, 1]
  // (NaN counts as 0); t <= 0 gives a and t >= 1 gives b exactly.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Angle in degrees (0..180) of the rotation that turns a into b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Turns `from` towards `to` by at most maxDegrees, landing on `to` when within the step
  // (a negative step turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

  // Euler angles that Euler() turns back into this rotation, each in [0, 360). X is taken in
  // [-90, 90] before wrapping (so 270..360 or 0..90). At gimbal lock (X at +-90) the angles
  // about Y and Z are one freedom; the whole of it goes into Y and Z is 0.
  Vector3 EulerAngles() const;
  // The rotation as an angle in degrees (0..180) about a unit axis; identity gives 0 about +X.
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  // Conjugate: the inverse of a unit quaternion.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Unit quaternion; identity for a (near) zero one.
  Quaternion Normalized() const;

  // Exact comparison; MathUtil::Approximately tells whether two are the same rotation.
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
};

// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates a vector.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

}  // namespace redline
