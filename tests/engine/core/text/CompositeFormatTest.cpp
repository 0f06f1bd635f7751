/*
 * Checks Format, which replaces the indexed items of a format string with its arguments, written
 * under the given culture. The first test covers argument types and number formats, the second
 * brace escapes and padding, and the third malformed items, which stay in the output as written
 * instead of raising an error. The expected texts are exact, so separators, signs and spaces all
 * count.
 */
#include "core/text/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestCultures.h"

namespace redline {
namespace {

using test::CultureNamed;

TEST(CompositeFormat, FormatsItemsOfEachArgumentKind) {
  const Culture& inv = Culture::Invariant();
  const Culture& de = CultureNamed("de-DE");
  EXPECT_EQ(Format(inv, "Your Power: {0}", 100), "Your Power: 100");
  EXPECT_EQ(Format(inv, "{0:00}:{1:00}", 3, 7), "03:07");
  // D2 sets a minimum number of digits: 125 keeps all three, while 3 becomes 03. The minus sign of
  // -5 is not counted as a digit.
  EXPECT_EQ(Format(inv, "{0:D2}:{1:D2}:{2:D2}", 125, 3, 9), "125:03:09");
  EXPECT_EQ(Format(inv, "{0:D2}", -5), "-05");
  EXPECT_EQ(Format(inv, "{0:00}", -5), "-05");
  EXPECT_EQ(Format(inv, "Wait {0}s", 30.0f), "Wait 30s");
  EXPECT_EQ(Format(inv, "{0}", 0.1f), "0.1");
  EXPECT_EQ(Format(de, "{0}", 46000.5), "46000,5");
  EXPECT_EQ(Format(de, "${0:F2}", 0.99f), "$0,99");
  EXPECT_EQ(Format(inv, "{0:F0}", 79.0), "79");
  // This is 2^53 + 1, which a double can't hold, so the integer must not pass through one on its
  // way to text.
  EXPECT_EQ(Format(inv, "{0}", int64_t{9007199254740993}), "9007199254740993");
  EXPECT_EQ(Format(inv, "{0}", uint64_t{18446744073709551615u}), "18446744073709551615");
  EXPECT_EQ(Format(inv, "{0} {1}", true, false), "True False");
  EXPECT_EQ(Format(inv, "{0}:{1}", "CarA", std::string("x")), "CarA:x");
  EXPECT_EQ(Format(inv, "{0:D2}", "text ignores formats"), "text ignores formats");
  EXPECT_EQ(Format(inv, "{1} before {0}, {0} again", 'a', 'b'), "b before a, a again");
  EXPECT_EQ(Format(inv, "no items"), "no items");
}

TEST(CompositeFormat, BracesEscapeAndAlignmentPads) {
  const Culture& inv = Culture::Invariant();
  // Read from the left, {{ gives a brace, {0} gives 5 and }} gives the closing brace.
  EXPECT_EQ(Format(inv, "{{{0}}}", 5), "{5}");
  EXPECT_EQ(Format(inv, "{{0}}", 5), "{0}");
  EXPECT_EQ(Format(inv, "[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format(inv, "[{0,-5}]", 42), "[42   ]");
  // The number is formatted first and padded afterwards: 2.25 lies exactly between two results,
  // rounds up to 2.3, and gets one space to reach width 4.
  EXPECT_EQ(Format(inv, "[{0,4:F1}]", 2.25), "[ 2.3]");
  EXPECT_EQ(Format(inv, "[{0,3}]", "\U0001F697"), "[ \U0001F697]");  // two UTF-16 units wide
}

TEST(CompositeFormat, BadItemsAreWrittenAsTheirOwnText) {
  const Culture& inv = Culture::Invariant();
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"{1}", "{1}"},           // no such argument
      {"{x} {0}", "{x} 7"},     // not an index
      {"{} {0}", "{} 7"},
      {"{-1}", "{-1}"},
      {"{0", "{0"},             // unclosed
      {"{0:F2", "{0:F2"},
      {"a { b", "a { b"},
      {"}", "}"},
      {"a } {0}", "a } 7"},
      {"{0,}", "{0,}"},
      {"{0,x}", "{0,x}"},
      {"{0,9999999}", "{0,9999999}"},
      {"{99999999999}", "{99999999999}"},
      {"{0:{}", "{0:{}"},
      {"", ""},
  };
  // Every case gets the single argument 7. A bad item doesn't stop the scan, so "{x} {0}" still
  // becomes "{x} 7".
  for (const Case& c : cases) {
    EXPECT_EQ(Format(inv, c.format, 7), c.text) << c.format;
  }
}

}  // namespace
}  // namespace redline
