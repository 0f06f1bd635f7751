#pragma once

// The engine's scalar and vector helpers, in 32-bit float, with the meaning the game's code
// relies on ("clamp01", "move towards", "ping-pong" and so on). Rounding and saturating
// conversions are in Rounding.h, saturating integer arithmetic in SaturatingArithmetic.h;
// both are in this namespace too and come with this header.

#include <cfloat>
#include <limits>
#include <numbers>
#include <type_traits>

#include "core/math/Quaternion.h"
#include "core/math/Rounding.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace redline::MathUtil {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The value limited to [min, max]: below min (or NaN) gives min, above max gives max. With
// min > max, min wins below min and max everywhere else. The type comes from the value alone,
// so Clamp(x, 0, 1) with a float x clamps in float.
template <class T>
  requires std::is_arithmetic_v<T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
  if (!(value >= min)) return min;
  if (value > max) return max;
  return value;
}

// The value limited to [0, 1]; NaN gives 0.
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// a + (b - a) * t, t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where value lies between a and b, as a factor clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values (NaN too), -1 for negative ones.
constexpr float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// Moves current towards target by at most maxDelta; lands exactly on target when the distance
// is within maxDelta. A negative maxDelta moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if ((d < 0.0f ? -d : d) <= maxDelta) return target;
  return current + Sign(d) * maxDelta;
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);

// t wrapped into [0, length) for length > 0 (float rounding can give length itself). Length 0 (or less, or NaN) gives 0.
float Repeat(float t, float length);
// Rises from 0 to length and falls back to 0, again and again: 0 at t = 0, length at
// t = length, 0 at t = 2 length; negative t mirrors. Length 0 gives 0; a negative length
// gives the mirror image, -PingPong(t, -length).
float PingPong(float t, float length);

// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// MoveTowards along the shortest signed difference. When that difference is smaller than
// maxDelta in size, the result is target itself; otherwise current moves by maxDelta along it
// (so the result is current + DeltaAngle when the difference is exactly the step, which may
// differ from target by a multiple of 360).
float MoveTowardsAngle(float current, float target, float maxDelta);
// Lerp along the shortest signed difference, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);

// Approximately equal floats: |a - b| < max(1e-6 * max(|a|, |b|), FLT_EPSILON). That is a
// relative tolerance of one millionth; near zero, where a relative tolerance would demand
// exact equality, differences below FLT_EPSILON (about 1.19e-7, the rounding noise of
// unit-sized float arithmetic) count as equal, so 0 equals 0 and sin(pi) equals 0.
// Infinities equal only themselves; NaN equals nothing.
bool Approximately(float a, float b);
// Approximately equal vectors: squared length of the difference < 1e-10 (1e-5 apart).
bool Approximately(const Vector3& a, const Vector3& b);
bool Approximately(const Vector2& a, const Vector2& b);
// The same rotation: |Dot(a, b)| > 1 - 1e-6 (q and -q are the same rotation).
bool Approximately(const Quaternion& a, const Quaternion& b);

// Critically damped spring towards target (the engine's "smooth damp"): smoothTime is
// roughly the time to reach the target, maxSpeed caps the speed, deltaTime is the step
// (explicit: there is no global clock). currentVelocity carries the state between calls.
// A deltaTime of 0 or less returns current and leaves the velocity as it is; there is no
// division by deltaTime. Landing on or past the target returns the target with velocity 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed = Infinity);

// Hermite ease between from and to: t clamped to [0, 1], then 3t^2 - 2t^3.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace redline::MathUtil
