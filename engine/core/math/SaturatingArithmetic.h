#pragma once

// 32-bit integer arithmetic for coins and scores that saturates at the int32 limits instead
// of wrapping (DESIGN 3): 2147483647 + 1 stays 2147483647.

#include <cstdint>
#include <limits>

namespace redline::MathUtil {

namespace detail {
constexpr std::int32_t SaturateInt64ToInt32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace detail

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return detail::SaturateInt64ToInt32(static_cast<std::int64_t>(a) + b);
}
constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
  return detail::SaturateInt64ToInt32(static_cast<std::int64_t>(a) - b);
}
// The product of two int32 values always fits in int64.
constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
  return detail::SaturateInt64ToInt32(static_cast<std::int64_t>(a) * b);
}
// -INT32_MIN saturates to INT32_MAX.
constexpr std::int32_t SaturatingNegate(std::int32_t a) { return SaturatingSubtract(0, a); }

}  // namespace redline::MathUtil
