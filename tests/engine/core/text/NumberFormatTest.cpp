/*
 * Checks how NumberFormat turns doubles, floats and integers into text, comparing exact strings.
 * General, Fixed and Integer are called directly, while Format picks the style from a format
 * string. Most tables use the invariant culture so that only the number rules vary from row to
 * row; separators and symbols are covered with named and hand-built cultures. The table loops use
 * EXPECT rather than ASSERT, so one bad row does not hide the rows after it.
 */
#include "core/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TestCultures.h"

namespace redline {
namespace {

using test::CultureNamed;

// Bound during static initialization, so the object Invariant() returns has to outlive the tests
// that use this reference.
const Culture& kInv = Culture::Invariant();

// Plain notation holds for decimal exponents from -4 to 14: 0.0001 stays plain but 0.00001 becomes
// 1E-05, and 999999999999999 stays plain but 1e15 becomes 1E+15. Trailing zeros are dropped, the
// exponent has a sign and at least two digits, and negative zero loses its sign.
TEST(NumberFormat, GeneralDoubleRoundsToFifteenDigitsAndSwitchesToExponentForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {46000.5, "46000.5"},
      {-1.5, "-1.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1e15, "1E+15"},
      {999999999999999.0, "999999999999999"},
      {9999999999999999.0, "1E+16"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-1.5e-7, "-1.5E-07"},
      {1e100, "1E+100"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {5e-324, "4.94065645841247E-324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::General(c.value, kInv), c.text) << c.text;
  }
}

// The switch to exponent form moves with the precision. 1234567 has exponent 6 and stays plain,
// while 16777216 has exponent 7, so it is rounded to seven digits and written 1.677722E+07.
TEST(NumberFormat, GeneralFloatShowsSevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, "0.1"},  // not the 0.100000001 a double would show
      {1.0f / 3.0f, "0.3333333"},
      {0.99f, "0.99"},
      {1234567.0f, "1234567"},
      {16777216.0f, "1.677722E+07"},
      {1e7f, "1E+07"},
      {-2.5e-6f, "-2.5E-06"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::General(c.value, kInv), c.text) << c.text;
  }
}

// General swaps in the culture's decimal separator but adds no group separators, so 46000.5 has no
// mark between its thousands in German or French.
TEST(NumberFormat, UsesTheCulturesSeparatorAndSymbols) {
  const Culture& de = CultureNamed("de-DE");
  EXPECT_EQ(NumberFormat::General(46000.5, de), "46000,5");
  EXPECT_EQ(NumberFormat::General(46000.5, CultureNamed("fr-FR")), "46000,5");
  EXPECT_EQ(NumberFormat::General(-1.5e-7, de), "-1,5E-07");
  EXPECT_EQ(NumberFormat::Fixed(0.99f, 2, de), "0,99");

  // Values that are not finite take the culture's own symbols, and the decimals count or the "00"
  // pattern has no effect on them. The minus sign goes in front of the symbol as it does for
  // digits.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(NumberFormat::General(nan, kInv), "NaN");
  EXPECT_EQ(NumberFormat::General(inf, kInv), "Infinity");
  EXPECT_EQ(NumberFormat::General(-inf, kInv), "-Infinity");
  EXPECT_EQ(NumberFormat::General(-inf, de), "-\u221E");
  EXPECT_EQ(NumberFormat::Fixed(nan, 2, de), "NaN");
  EXPECT_EQ(NumberFormat::Format(static_cast<float>(inf), "00", de), "\u221E");

  Culture::Data data;
  data.negativeSign = "\u2212";
  data.decimalSeparator = "\u066B";
  Culture custom(data);
  EXPECT_EQ(NumberFormat::General(-2.5, custom), "\u22122\u066B5");
  EXPECT_EQ(NumberFormat::Integer(-5, 2, custom), "\u221205");
}

// Rounding works on the shortest decimal that identifies the value, not on its exact binary
// expansion. 1.005 is stored slightly below 1.005, yet its shortest form ends in 5 and rounds up
// to 1.01. A result that rounds to zero drops its minus sign, as -0.001 does.
TEST(NumberFormat, FixedRoundsHalfAwayFromZeroOnTheShortestDecimal) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.99, 2, "0.99"},     {5.0, 2, "5.00"},     {2.675, 2, "2.68"},  // 2.67499999... in binary
      {1.005, 2, "1.01"},    {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"},
      {0.5, 0, "1"},         {1.5, 0, "2"},        {2.5, 0, "3"},
      {-2.5, 0, "-3"},       {0.4, 0, "0"},        {999.995, 2, "1000.00"},
      {-0.001, 2, "0.00"},   {1e20, 1, "100000000000000000000.0"},
      {1.5e-7, 3, "0.000"},  {123.456, 5, "123.45600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals, kInv), c.text) << c.value << " F" << c.decimals;
  }
  // The digits must come from the float itself. Widened to double, 2.675f is about 2.67499995,
  // whose shortest double form would round to 2.67.
  EXPECT_EQ(NumberFormat::Fixed(2.675f, 2, kInv), "2.68");
  EXPECT_EQ(NumberFormat::Fixed(79.0f, 0, kInv), "79");
}

// The precision after D counts digits only, so -5 with D2 is "-05", and longer numbers are not
// cut. In a pattern, digits fill the places from the right: 1234 under "00-00" gives "12-34". The
// smallest int64_t has no positive counterpart in its own type, so its magnitude needs unsigned
// arithmetic.
TEST(NumberFormat, IntegersKeepTheSignOutsideTheDigits) {
  struct Case {
    int64_t value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {5, "D2", "05"},     {-5, "D2", "-05"},   {125, "D2", "125"},   {0, "D2", "00"},
      {7, "D", "7"},       {-7, "", "-7"},      {5, "00", "05"},      {-5, "00", "-05"},
      {1234, "00", "1234"}, {0, "#", ""},       {1234, "00-00", "12-34"}, {5, "'#'0", "#5"},
      {5, "F2", "5.00"},   {123456, "G3", "1.23E+05"},
      {std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Format(c.value, c.format, kInv), c.text) << c.value << " " << c.format;
  }
  // Read as a signed value, these bits would be -1, so unsigned input needs its own path.
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<uint64_t>::max(), "D", kInv), "18446744073709551615");
}

// A 0 place prints a digit even when it is zero, while a # place leaves out zeros that carry no
// value. So 0.5 under "#.##" is ".5", and 2.0 under "0.##" loses the point along with its
// decimals. Halves round away from zero, and -0.4 under "00" loses its sign once it rounds to
// zero.
TEST(NumberFormat, CustomPatternsOnFloatingValues) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {5.7, "00", "06"},       {-0.4, "00", "00"},      {2.5, "0", "3"},
      {3.14159, "0.00", "3.14"}, {0.5, "#.##", ".5"},     {2.0, "0.##", "2"},
      {1.25, "0.0#", "1.25"},  {1.2, "0.0#", "1.2"},    {12.0, "\\$0", "$12"},
      {12.5, ".00", "12.50"},  {0.5, ".00", ".50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Format(c.value, c.format, kInv), c.text) << c.value << " " << c.format;
  }
  // The point in a pattern only marks the place; the culture decides which character is written
  // there.
  EXPECT_EQ(NumberFormat::Format(3.14159, "0.00", CultureNamed("de-DE")), "3,14");
}

// An unusable specifier gives the General text, F without a number means two decimals, and a
// pattern with no digit places, such as "x", comes out as its literal text without the number.
TEST(NumberFormat, OddFormatStringsFallBackInsteadOfFailing) {
  EXPECT_EQ(NumberFormat::Format(2.5, "D2", kInv), "2.5");  // D is for integers
  EXPECT_EQ(NumberFormat::Format(2.5, "G1000", kInv), "2.5");
  EXPECT_EQ(NumberFormat::Format(2.5, "F", kInv), "2.50");
  EXPECT_EQ(NumberFormat::Format(2.5, "G3", kInv), "2.5");
  EXPECT_EQ(NumberFormat::Format(2.5, "x", kInv), "x");
}

}  // namespace
}  // namespace redline
