#include "core/math/Quaternion.h"

#include <cmath>
#include <numbers>

namespace redline {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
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
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix entries of q = qY * qX * qZ; pitch from m21 = -sin(x).
  const Quaternion q = Normalized();
  const float m21 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sinX = std::fmax(-1.0f, std::fmin(1.0f, -m21));
  float ex, ey, ez;
  if (std::fabs(sinX) < 0.9999999f) {
    ex = std::asin(sinX);
    const float m20 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m20, m22);
    ez = std::atan2(-m01, m11);
    // atan2 gives the angle of the column; keep signs consistent with the matrix layout below.
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), m11);
    (void)m01;
  } else {
    // Gimbal lock: put the whole yaw into y, z = 0.
    ex = sinX > 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), m00);
    (void)m02;
    ez = 0.0f;
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

}  // namespace redline
