#include "core/math/Quaternion.h"

#include <cmath>
#include <numbers>

namespace redline {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Into [0, 360); -0 and values that round up to 360 become 0.
float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r + 0.0f;
}

constexpr Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// a * wa + b * wb, normalised.
Quaternion Blend(const Quaternion& a, float wa, const Quaternion& b, float wb) {
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

// The quaternion of the rotation matrix whose columns are the orthonormal right, up and
// forward axes (Shepperd's method: divide by the largest of the four candidates).
Quaternion FromAxes(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Clamp01(float t) {
  if (!(t >= 0.0f)) return 0.0f;  // NaN too
  return t > 1.0f ? 1.0f : t;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  if (!(m >= 1e-12f)) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  const Vector3 right = Vector3::Cross(up.Normalized(), f);
  // |right| is the sine of the angle between up and forward.
  if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
  const Vector3 r = right / right.Magnitude();
  const Vector3 u = Vector3::Cross(f, r);
  return FromAxes(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  const float d = Vector3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite: half a turn about the perpendicular nearest to Up (or to Right if a is vertical).
    const Vector3 reference = std::fabs(a.y) < 0.9999f ? Vector3::Up() : Vector3::Right();
    const Vector3 axis = (reference - a * Vector3::Dot(a, reference)).Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosTheta = Dot(a, b);
  Quaternion target = b;
  if (cosTheta < 0.0f) {
    target = Negated(b);
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: the arc is a straight line to float precision.
    return Blend(a, 1.0f - t, target, t);
  }
  const float theta = std::acos(cosTheta > 1.0f ? 1.0f : cosTheta);
  const float sinTheta = std::sin(theta);
  return Blend(a, std::sin((1.0f - t) * theta) / sinTheta, target, std::sin(t * theta) / sinTheta);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return SlerpUnclamped(a, b, t);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion target = Dot(a, b) < 0.0f ? Negated(b) : b;
  return Blend(a, 1.0f - t, target, t);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return LerpUnclamped(a, b, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation's half angle from atan2, which stays accurate for small angles.
  const Quaternion r = a.Normalized().Inverse() * b.Normalized();
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * kRadToDeg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  const float t = maxDegrees / angle;
  if (t >= 1.0f) return to;
  return SlerpUnclamped(from, to, t);
}

Vector3 Quaternion::EulerAngles() const {
  // Entries m_rc of the rotation matrix R = Ry(y) Rx(x) Rz(z) of this quaternion:
  //   m02 = sy cx, m22 = cy cx, m12 = -sx, m10 = cx sz, m11 = cx cz.
  // Y comes from m02 and m22; then X and Z come from R with that Y taken off (Ry(-y) R =
  // Rx(x) Rz(z)), so the three angles rebuild R even where cx is small and Y is imprecise.
  const Quaternion q = Normalized();
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float m21 = 2.0f * (q.y * q.z + q.w * q.x);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float cosX = std::sqrt(m02 * m02 + m22 * m22);
  float ex, ey, ez;
  if (cosX < 1e-6f) {
    // Gimbal lock: X is +-90; Y and Z turn about the same axis; all of it goes into Y.
    ey = std::atan2(-m20, m00);
    ex = std::atan2(-m12, cosX);
    ez = 0.0f;
  } else {
    ey = std::atan2(m02, m22);
    const float sy = std::sin(ey);
    const float cy = std::cos(ey);
    ex = std::atan2(-m12, sy * m02 + cy * m22);
    ez = std::atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalized();
  if (q.w < 0.0f) q = Negated(q);
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (s < 1e-7f) {
    degrees = 0.0f;
    axis = Vector3::Right();
    return;
  }
  degrees = 2.0f * std::atan2(s, q.w) * kRadToDeg;
  axis = Vector3{q.x / s, q.y / s, q.z / s};
}

}  // namespace redline
