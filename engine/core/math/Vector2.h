/*
 * Provides a small 2D value type whose arithmetic works component by component. The binary
 * operators return new values and the compound ones change the object in place and return it for
 * chaining. Length-based operations build on SqrMagnitude: Magnitude takes its root, and
 * Normalized and Distance use Magnitude.
 */
#pragma once

#include <cmath>

namespace redline {

// Screen points and 2D directions in 32-bit float; screen origin bottom left, y up.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // No check for zero: dividing by 0 gives infinities or NaN, so the caller must rule it out where
  // that matters.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Exact comparison; MathUtil::Approximately compares with a tolerance.
  constexpr bool operator==(const Vector2&) const = default;

  // Enough for comparing lengths without a square root, as long as the other side is squared too:
  // (3, 4) gives 25, Magnitude 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  Vector2 Normalized() const {
    const float m = Magnitude();
    // The threshold keeps tiny vectors from being divided by almost nothing. A NaN magnitude fails
    // the comparison and gives zero as well.
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2), the
  // lower left corner of their bounding box. If either component is NaN, b's is taken.
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
};

// The member operator only accepts the scalar on the right; this one lets 2.0f * v compile.
constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

}  // namespace redline
