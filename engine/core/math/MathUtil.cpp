/*
 * Steps values towards targets, wraps them into ranges, compares them within a tolerance and
 * smooths them over time. The angle functions rest on DeltaAngle, which like PingPong rests on
 * Repeat, so a change to the wrapping there reaches them all. Both SmoothDamp overloads follow the
 * same steps and share DampingFactor; the caller keeps one velocity variable per smoothed value
 * and passes it back at each step.
 */
#include "core/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace redline::MathUtil {

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 d = target - current;
  const float sqr = d.SqrMagnitude();
  // Squaring loses the sign, so without the >= 0 test a step of -5 at distance 5 would land on
  // target instead of moving away. The zero test keeps the division below from dividing by 0.
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float distance = std::sqrt(sqr);
  return current + d / distance * maxDistanceDelta;
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 d = target - current;
  const float sqr = d.SqrMagnitude();
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float distance = std::sqrt(sqr);
  return current + d / distance * maxDistanceDelta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor, unlike a truncating remainder, wraps negatives upwards: t = -1 with length 3 gives -1 +
  // 3 = 2. The clamp catches rounding just outside the range and turns a NaN t into 0.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  if (length < 0.0f) return -PingPong(t, -length);
  if (!(length > 0.0f)) return 0.0f;
  t = Repeat(t, length * 2.0f);
  // With length 3 and t = 4, Repeat over 6 leaves 4 and the result is 3 - |4 - 3| = 2, on the way
  // down.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, so the step takes the short way: 350 towards 10 by 5 gives
  // 355. The result is not wrapped.
  return MoveTowards(current, current + d, maxDelta);
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
  if (a == b) return true;  // infinities of the same sign
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON);
  return std::fabs(b - a) < tolerance;
}

bool Approximately(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10f; }

bool Approximately(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }

bool Approximately(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // accepts about 0.16 degrees.
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

namespace {
// The damping factor of one step: a Pade-like approximation of exp(-omega dt).
float DampingFactor(float omega, float deltaTime) {
  // Both callers pass a positive omega and deltaTime, so the divisor is at least 1 and a long step
  // cannot blow up. At x = 1 the factor is 1 / 2.715 = 0.3683, against 0.3679 for exp(-1).
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite, at most about 20000.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float damping = DampingFactor(omega, deltaTime);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Speed is capped by shortening the pull: 100 away with maxSpeed 10 and smoothTime 0.5, the
  // spring sees a target only 5 away.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * damping;
  float output = target + (change + temp) * damping;
  // Landed on or past the original target: stop there.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float damping = DampingFactor(omega, deltaTime);
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqr = change.SqrMagnitude();
  // Scales the whole vector, so the cap keeps its direction. An infinite maxSpeed never enters
  // here, and neither does a zero change, so the division is by a positive length.
  if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
  const Vector3 clampedTarget = current - change;
  const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * damping;
  Vector3 output = clampedTarget + (change + temp) * damping;
  // Past the original target (or on it): stop there.
  if (Vector3::Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = Vector3::Zero();
  }
  return output;
}

}  // namespace redline::MathUtil
