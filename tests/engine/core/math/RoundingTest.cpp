/*
 * Checks the MathUtil conversions from floating point to integers and its saturating 32-bit
 * arithmetic, largely by running tables of inputs against exact expected results. Rounding sends
 * ties to the even neighbour, the casts truncate toward zero, results beyond the integer type
 * clamp to its nearest limit, and NaN becomes 0. The rows cluster around ties, the type limits and
 * values where float and double arithmetic part ways. The tests share only the constants below,
 * and the one that changes the floating-point rounding mode restores it before checking anything.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>

#include "core/math/MathUtil.h"

namespace redline {
namespace {

namespace M = MathUtil;

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
// No double holds this value: converting it gives 2^63, one too many, so a 64-bit clamp has to
// treat 2^63 itself as out of range.
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Rounding, HalfToEvenOnTheValueWidenedToDouble) {
  struct Case {
    const char* what;
    double value;
    std::int32_t expected;
  };
  // The float products are computed in float and then widened exactly into the double field. At
  // the upper limit, 2147483647.4 rounds to the maximum and fits, while 2147483647.5 ties to the
  // even 2147483648 and has to clamp.
  const Case cases[] = {
      {"0.125f * 100 (12.5 in float)", 0.125f * 100.0f, 12},
      {"0.375f * 100 (37.5 in float)", 0.375f * 100.0f, 38},
      {"4.5", 4.5, 4},
      {"7.5", 7.5, 8},
      {"0.5", 0.5, 0},
      {"1.5", 1.5, 2},
      {"2.5", 2.5, 2},
      {"-0.5", -0.5, 0},
      {"-1.5", -1.5, -2},
      {"-2.5", -2.5, -2},
      {"-4.5", -4.5, -4},
      {"-7.5", -7.5, -8},
      {"2.4999999", 2.4999999, 2},
      {"2.5000001", 2.5000001, 3},
      {"-2.5000001", -2.5000001, -3},
      {"0.1f * 3 (in float)", 0.1f * 3.0f, 0},
      // A float just above a half stays above it once widened (no double rounding).
      {"12.500001f", 12.500001f, 13},
      {"0", 0.0, 0},
      {"-0", -0.0, 0},
      {"NaN", kNaN, 0},
      {"+inf", kInf, kMax32},
      {"-inf", -kInf, kMin32},
      {"1e10", 1e10, kMax32},
      {"-1e10", -1e10, kMin32},
      {"3e9f", 3e9f, kMax32},
      {"2147483646.5", 2147483646.5, 2147483646},
      {"2147483647.4", 2147483647.4, kMax32},
      {"2147483647.5", 2147483647.5, kMax32},
      {"-2147483648.5", -2147483648.5, kMin32},
      {"-2147483647.5", -2147483647.5, -2147483647 - 1},  // even
  };
  // The label names the failing row because the default stream precision would print 2147483646.5
  // and 2147483647.5 alike, as 2.14748e+09.
  for (const Case& c : cases) EXPECT_EQ(M::RoundHalfEvenToInt(c.value), c.expected) << c.what;
}

TEST(Rounding, PercentagesAndPayoutsFromFloats) {
  // The volume percentage and the coin payouts multiply floats and then round.
  EXPECT_EQ(M::RoundHalfEvenToInt(0.5f * 100.0f), 50);
  EXPECT_EQ(M::RoundHalfEvenToInt(0.005f * 100.0f), 0);   // rounds to 0.5 in float: even
  // The product must stay in float. 0.025f lies slightly above 0.025, so a double product would be
  // about 2.50000004 and round to 3.
  EXPECT_EQ(M::RoundHalfEvenToInt(0.025f * 100.0f), 2);   // 2.5 in float: even
  EXPECT_EQ(M::RoundHalfEvenToInt(0.035f * 100.0f), 4);   // 3.5 in float: even
  EXPECT_EQ(M::RoundHalfEvenToInt(150.0f * 1.5f), 225);
  EXPECT_EQ(M::RoundHalfEvenToInt(25.0f * 1.5f), 38);     // 37.5: even
  EXPECT_EQ(M::RoundHalfEvenToInt(35.0f * 1.5f), 52);     // 52.5: even
}

// Rounding that followed the current mode would give 5 and 3 here, since FE_UPWARD takes every
// fraction up.
TEST(Rounding, HalfToEvenEvenUnderAnotherRoundingMode) {
  const int before = std::fegetround();
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  // Results are stored first and compared only after the old mode is back, so the test framework's
  // own code does not run under FE_UPWARD.
  const std::int32_t four = M::RoundHalfEvenToInt(4.5);
  const std::int32_t two = M::RoundHalfEvenToInt(2.2);
  const int during = std::fegetround();
  std::fesetround(before);
  EXPECT_EQ(four, 4);
  EXPECT_EQ(two, 2);
  EXPECT_EQ(during, FE_UPWARD);  // the caller's mode is put back
}

TEST(Rounding, RoundHalfEvenKeepsDoubles) {
  EXPECT_EQ(M::RoundHalfEven(4.5), 4.0);
  EXPECT_EQ(M::RoundHalfEven(-3.5), -4.0);
  // NaN never equals itself, so EXPECT_EQ could not check this. Unlike the integer versions, this
  // one passes NaN and infinity through.
  EXPECT_TRUE(std::isnan(M::RoundHalfEven(kNaN)));
  EXPECT_EQ(M::RoundHalfEven(kInf), kInf);
}

TEST(Rounding, HalfToEvenToInt64) {
  EXPECT_EQ(M::RoundHalfEvenToInt64(4.5), 4);
  // The sum is exact in double and beyond 32 bits; the tie goes to 5000000000 because 5000000001
  // is odd.
  EXPECT_EQ(M::RoundHalfEvenToInt64(5e9 + 0.5), 5000000000);
  EXPECT_EQ(M::RoundHalfEvenToInt64(1e30), kMax64);
  EXPECT_EQ(M::RoundHalfEvenToInt64(-1e30), kMin64);
  EXPECT_EQ(M::RoundHalfEvenToInt64(kNaN), 0);
}

TEST(Rounding, SaturatingCasts) {
  struct Case32 {
    double value;
    std::int32_t expected;
  };
  // Truncation comes before the limit matters: 2147483646.9 drops to 2147483646 rather than
  // reaching the maximum, and -2147483648.9 drops to exactly the minimum.
  const Case32 cases32[] = {{0.0, 0},          {2.9, 2},          {-2.9, -2},        {2147483646.9, 2147483646},
                            {2147483647.0, kMax32}, {2147483648.0, kMax32}, {1e300, kMax32},
                            {-2147483648.0, kMin32}, {-2147483648.9, kMin32}, {-1e300, kMin32},
                            {kInf, kMax32},   {-kInf, kMin32},   {kNaN, 0}};
  for (const Case32& c : cases32) EXPECT_EQ(M::SaturatingCastToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(M::SaturatingCastToInt32(3e9f), kMax32);
  EXPECT_EQ(M::SaturatingCastToInt32(std::numeric_limits<float>::quiet_NaN()), 0);

  struct Case64 {
    double value;
    std::int64_t expected;
  };
  // Doubles just below 2^63 are 1024 apart, so 2^63 - 1024 must pass unchanged while the very next
  // double clamps.
  const Case64 cases64[] = {{-7.9, -7},
                            {4611686018427387904.0, 4611686018427387904},  // 2^62
                            {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
                            {9223372036854775808.0, kMax64},               // 2^63
                            {1e19, kMax64},
                            {-9223372036854775808.0, kMin64},
                            {-1e19, kMin64},
                            {kInf, kMax64},
                            {-kInf, kMin64},
                            {kNaN, 0}};
  for (const Case64& c : cases64) EXPECT_EQ(M::SaturatingCastToInt64(c.value), c.expected) << c.value;
}

TEST(Rounding, CeilAndFloorToInt) {
  struct Case {
    double value;
    std::int32_t ceil, floor;
  };
  // The last row splits at the limit: the ceiling of 2147483646.5 is exactly the maximum, and the
  // floor is one less.
  const Case cases[] = {{1.2, 2, 1},     {-1.2, -1, -2},   {3.0, 3, 3},         {-3.0, -3, -3},
                        {0.0, 0, 0},     {-0.5, 0, -1},    {1e12, kMax32, kMax32}, {-1e12, kMin32, kMin32},
                        {kNaN, 0, 0},    {kInf, kMax32, kMax32}, {2147483646.5, kMax32, 2147483646}};
  for (const Case& c : cases) {
    EXPECT_EQ(M::CeilToInt(c.value), c.ceil) << c.value;
    EXPECT_EQ(M::FloorToInt(c.value), c.floor) << c.value;
  }
  EXPECT_EQ(M::CeilToInt(0.1f), 1);
  EXPECT_EQ(M::FloorToInt(-0.1f), -1);
}

TEST(SaturatingArithmetic, Int32AddSubtractMultiply) {
  struct Case {
    std::int32_t a, b;
    std::int32_t sum, difference, product;
  };
  // Each row gives sum, difference and product. For -5 and the minimum, the difference is -5 +
  // 2147483648 = 2147483643, which still fits, while minimum times -1 is 2147483648, one too
  // large, and clamps.
  const Case cases[] = {
      {2, 3, 5, -1, 6},
      {kMax32, 1, kMax32, kMax32 - 1, kMax32},
      {kMax32, kMax32, kMax32, 0, kMax32},
      {kMin32, -1, kMin32, kMin32 + 1, kMax32},
      {kMin32, 1, kMin32 + 1, kMin32, kMin32},
      {kMin32, kMin32, kMin32, 0, kMax32},
      {kMax32, -1, kMax32 - 1, kMax32, -kMax32},
      {-5, kMin32, kMin32, kMax32 - 4, kMax32},
      {100000, 100000, 200000, 0, kMax32},
      {-100000, 100000, 0, -200000, kMin32},
      {0, kMin32, kMin32, kMax32, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(M::SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(M::SaturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  // The minimum has no positive counterpart in 32 bits, so its negation clamps.
  EXPECT_EQ(M::SaturatingNegate(kMin32), kMax32);
  EXPECT_EQ(M::SaturatingNegate(5), -5);
  // Signed overflow is not allowed in a constant expression, so this compiles only if the addition
  // avoids it.
  static_assert(M::SaturatingAdd(kMax32, 10) == kMax32);
}

}  // namespace
}  // namespace redline
