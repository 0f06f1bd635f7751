/*
 * Checks that NumberParser reads numbers as a given culture writes them. Its methods return
 * whether the text was accepted and put the number in an output argument, which keeps its old
 * value on failure. The tests therefore preload that argument with a value they can recognize. The
 * first two tests feed the parser text from NumberFormat::General, so a change to either side can
 * break them; the others use fixed strings.
 */
#include "core/text/NumberParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TestCultures.h"
#include "core/text/NumberFormat.h"

namespace redline {
namespace {

using test::CultureNamed;

// Both steps are checked, the written text and the value read back, so a matching mistake in
// formatter and parser cannot cancel out.
TEST(NumberParser, DecimalCommaCulturesWriteAndReadBack46000Point5) {
  for (const char* name : {"de-DE", "fr-FR"}) {
    SCOPED_TRACE(name);
    const Culture& culture = CultureNamed(name);
    std::string text = NumberFormat::General(46000.5, culture);
    EXPECT_EQ(text, "46000,5");
    double value = 0;
    ASSERT_TRUE(NumberParser::TryParseDouble(text, culture, value));
    EXPECT_EQ(value, 46000.5);
  }
  // The same text read under a decimal-point culture takes the comma for a group separator.
  double value = 0;
  // The call succeeds with a number ten times too large, so text has to be read under the culture
  // that wrote it.
  ASSERT_TRUE(NumberParser::TryParseDouble("46000,5", CultureNamed("en-US"), value));
  EXPECT_EQ(value, 460005.0);
}

// General keeps 15 significant digits for a double and 7 for a float, so only values that fit in
// that many digits come back exactly. When adding a value here, keep to that limit: 1.0 / 3 would
// be written as 0.333333333333333 and read back as a different double.
TEST(NumberParser, GeneralFormatRoundTripsUnderEveryCulture) {
  const double doubles[] = {0.0,     46000.5, -46000.5,     0.1,         1.0 / 8,    -123.456,
                            1e-5,    1.5e-7,  123456789.25, 1e15,        1.5e300,    -2.5e-300,
                            3.14159265358979, 999999999999999.0, 0.000123456789012345};
  const float floats[] = {0.0f, 0.1f, -0.99f, 46000.5f, 1e7f, 1.5e-7f, 123456.0f, 3.40282e38f, -1.5e-30f};
  // The trace adds the culture's name to a failure, since the number text alone may look the same
  // under several cultures.
  for (const Culture* culture : Culture::BuiltIn()) {
    SCOPED_TRACE(culture->Name());
    for (double d : doubles) {
      std::string text = NumberFormat::General(d, *culture);
      // No value in the list is -1, so a parser that returned true without writing its result
      // would be caught.
      double back = -1;
      ASSERT_TRUE(NumberParser::TryParseDouble(text, *culture, back)) << text;
      EXPECT_EQ(back, d) << text;
    }
    for (float f : floats) {
      std::string text = NumberFormat::General(f, *culture);
      float back = -1;
      ASSERT_TRUE(NumberParser::TryParseFloat(text, *culture, back)) << text;
      EXPECT_EQ(back, f) << text;
    }
  }
}

// White space may surround the number, and digits may be missing on one side of the decimal
// separator. Group separators are simply dropped between integer digits, so "1,2,3" is 123. An
// exponent too small for a double still succeeds and gives zero, unlike one that is too large.
TEST(NumberParser, AcceptsWhiteSpaceSignGroupsAndExponent) {
  struct Case {
    const char* culture;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"en-US", "  -12.5e3 \t", -12500.0},
      {"en-US", "+1,234,567.5", 1234567.5},
      {"en-US", "1,2,3", 123.0},  // group sizes are not checked
      {"en-US", ".5", 0.5},
      {"en-US", "5.", 5.0},
      {"en-US", "1E-2", 0.01},
      {"en-US", "1e+2", 100.0},
      {"en-US", "1e-400", 0.0},  // too small to represent: zero
      {"de-DE", "46.000,5", 46000.5},
      {"de-DE", "-1,5E-07", -1.5e-7},
      {"fr-FR", "46\u202F000,5", 46000.5},
      {"fr-FR", "46 000,5", 46000.5},  // a typed space stands for the no-break space
      {"fr-FR", "46\u00A0000,5", 46000.5},
      {"tr-TR", "1.000,25", 1000.25},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_TRUE(NumberParser::TryParseDouble(c.text, CultureNamed(c.culture), value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Hex, infinity and NaN spellings are refused even though the C library's strtod takes them, and
// so is the infinity sign that General can write. A group separator may not come before the first
// digit or after the decimal separator, which rules out ",5" and "1.5,0" in English.
TEST(NumberParser, FloatingFailuresLeaveTheOutputAlone) {
  struct Case {
    const char* culture;
    const char* text;
  };
  const Case cases[] = {
      {"en-US", ""},         {"en-US", "   "},       {"en-US", "0x10"},     {"en-US", "0x1p3"},
      {"en-US", "inf"},      {"en-US", "Infinity"},  {"en-US", "-\u221E"},  {"en-US", "nan"},
      {"en-US", "NaN"},      {"en-US", "1e"},        {"en-US", "1e+"},      {"en-US", "1.2.3"},
      {"en-US", "--1"},      {"en-US", "1 2"},       {"en-US", "12abc"},    {"en-US", "."},
      {"en-US", ",5"},       {"en-US", "1.5,0"},     {"en-US", "1e400"},    {"en-US", "-1e400"},
      {"de-DE", "1,5,0"},    {"en-US", "\u00A012"},  // only ASCII white space is skipped
  };
  for (const Case& c : cases) {
    // 42 is the marker: it must survive a failed parse.
    double value = 42;
    EXPECT_FALSE(NumberParser::TryParseDouble(c.text, CultureNamed(c.culture), value)) << c.text;
    EXPECT_EQ(value, 42) << c.text;
  }
  // The range check has to be made for float: 3.5e38 fits easily in a double but lies above the
  // largest float, about 3.4028e38.
  float f = 42;
  EXPECT_FALSE(NumberParser::TryParseFloat("1e39", CultureNamed("en-US"), f));
  EXPECT_FALSE(NumberParser::TryParseFloat("3.5e38", CultureNamed("en-US"), f));
  EXPECT_EQ(f, 42);
}

// German is used because "1.000" is a valid grouped number there for the floating-point methods,
// which shows that integers refuse the separator. Leading zeros make "0002147483647" longer than
// the limit but not larger, so overflow cannot be judged by length. The twenty nines do not fit in
// 64 bits either, so it must be noticed while the digits are being added up.
TEST(NumberParser, Int32AcceptsSignAndWhiteSpaceAndRejectsOverflow) {
  const Culture& culture = CultureNamed("de-DE");
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {" 42 ", true, 42},
      {"+7", true, 7},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483647", true, std::numeric_limits<int32_t>::max()},
      {"0002147483647", true, std::numeric_limits<int32_t>::max()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"0x1F", false, 0},
      {"1.000", false, 0},  // no group separators in integers
      {"1,5", false, 0},
      {"1e3", false, 0},
      {"4 2", false, 0},
      {"- 4", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 13;
    EXPECT_EQ(NumberParser::TryParseInt(c.text, culture, value), c.ok) << c.text;
    // Rows that must fail ignore their own value column and expect the preloaded 13.
    EXPECT_EQ(value, c.ok ? c.value : 13) << c.text;
  }
}

// The negative limit's magnitude is one more than the positive limit, so the sign has to be known
// before a number is judged too large: 9223372036854775808 is valid only with a minus.
TEST(NumberParser, Int64CoversItsWholeRange) {
  const Culture& culture = Culture::Invariant();
  int64_t value = 0;
  ASSERT_TRUE(NumberParser::TryParseInt64("-9223372036854775808", culture, value));
  EXPECT_EQ(value, std::numeric_limits<int64_t>::min());
  ASSERT_TRUE(NumberParser::TryParseInt64("9223372036854775807", culture, value));
  EXPECT_EQ(value, std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(NumberParser::TryParseInt64("9223372036854775808", culture, value));
  // Still the value from the successful parse before, because the failed call wrote nothing.
  EXPECT_EQ(value, std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace redline
