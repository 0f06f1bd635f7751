#pragma once

// Rounding and float-to-integer conversions. Every conversion saturates: values beyond the
// integer type's range give its minimum or maximum, infinities too, and NaN gives 0.
// Floats are widened to double first (exactly), so 0.125f * 100 (12.5 in float) gives 12.

#include <cstdint>

namespace redline::MathUtil {

// Nearest integer, a value exactly halfway going to the even one (4.5 -> 4, 7.5 -> 8,
// -2.5 -> -2), as a double: std::nearbyint in round-to-nearest mode (the mode is set for the
// call if the thread's mode is another). NaN and infinities come back as they are.
double RoundHalfEven(double value);

// RoundHalfEven, then saturated to int32 / int64 (NaN gives 0). This is the rounding the
// game uses for coin rewards, payouts, percentages and frame rates; never std::round.
std::int32_t RoundHalfEvenToInt(double value);
std::int64_t RoundHalfEvenToInt64(double value);

// Truncation towards zero, as a cast would, but saturating (NaN gives 0).
std::int32_t SaturatingCastToInt32(double value);
std::int64_t SaturatingCastToInt64(double value);

// Smallest integer not below / largest integer not above the value, saturating (NaN gives 0).
std::int32_t CeilToInt(double value);
std::int32_t FloorToInt(double value);

}  // namespace redline::MathUtil
