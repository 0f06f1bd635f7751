/*
 * Rounds or truncates doubles and limits the result to an integer type's range. The int-returning
 * rounding functions first round in double, then hand the whole number to a saturating cast. Range
 * and NaN handling therefore live in the two casts alone.
 */
#include "core/math/Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace redline::MathUtil {

double RoundHalfEven(double value) {
  const int mode = std::fegetround();
  if (mode == FE_TONEAREST) return std::nearbyint(value);
  // nearbyint follows the thread's rounding mode, so the caller's mode is swapped out for this one
  // call and then restored.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(mode);
  return r;
}

std::int32_t SaturatingCastToInt32(double value) {
  if (std::isnan(value)) return 0;
  // Both bounds are exact in double.
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  // In range by now, as the cast needs: outside it the conversion is undefined behaviour. The
  // fraction is dropped, so -2.9 gives -2.
  return static_cast<std::int32_t>(value);
}

std::int64_t SaturatingCastToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact in double; every double below it converts.
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::int32_t RoundHalfEvenToInt(double value) { return SaturatingCastToInt32(RoundHalfEven(value)); }

std::int64_t RoundHalfEvenToInt64(double value) { return SaturatingCastToInt64(RoundHalfEven(value)); }

std::int32_t CeilToInt(double value) { return SaturatingCastToInt32(std::ceil(value)); }

// -0.5 gives -1 here, while CeilToInt gives 0.
std::int32_t FloorToInt(double value) { return SaturatingCastToInt32(std::floor(value)); }

}  // namespace redline::MathUtil
