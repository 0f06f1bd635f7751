/*
 * Checks the text form of dates in both directions. Format turns a DateTime and a pattern into
 * text using the culture's month names, separators and day-half designators, and TryParse and
 * TryParseExact turn text back into a DateTime through an output argument. The tests go from fixed
 * patterns and single specifiers to a round trip through every built-in culture, then to the
 * looser forms parsing accepts and the text it must refuse.
 */
#include "core/text/DateTimeFormat.h"

#include <gtest/gtest.h>

#include "TestCultures.h"

namespace redline {
namespace {

using test::CultureNamed;

// Throws on an impossible date, so a typo in a test fails with a message instead of reading an
// empty optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  auto value = DateTime::TryCreate(y, mo, d, h, mi, s, ms);
  if (!value) throw std::invalid_argument("bad test date");
  return *value;
}

TEST(DateTimeFormat, LoginDatePatternUsesAbbreviatedMonthsAndTheTimeSeparator) {
  const char* pattern = "dd MMM yyyy | HH:mm";
  DateTime t = At(2024, 3, 7, 9, 5, 59);
  EXPECT_EQ(DateTimeFormat::Format(t, pattern, CultureNamed("en-US")), "07 Mar 2024 | 09:05");
  EXPECT_EQ(DateTimeFormat::Format(t, pattern, CultureNamed("de-DE")), "07 M\u00E4rz 2024 | 09:05");
  EXPECT_EQ(DateTimeFormat::Format(At(2024, 12, 31, 23, 59), pattern, CultureNamed("fr-FR")),
            "31 d\u00E9c. 2024 | 23:59");
  EXPECT_EQ(DateTimeFormat::Format(At(2024, 8, 1, 0, 0), pattern, CultureNamed("tr-TR")),
            "01 A\u011Fu 2024 | 00:00");

  // A made-up culture shows which characters come from the culture: ':' becomes its time separator
  // and '/' its date separator, while '|' is copied. March is the third month, hence "c".
  Culture::Data data;
  data.abbreviatedMonthNames = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  data.timeSeparator = ".";
  data.dateSeparator = "-";
  Culture dotted(data);
  EXPECT_EQ(DateTimeFormat::Format(t, pattern, dotted), "07 c 2024 | 09.05");
  // Quoting the colon keeps it literal, so 09:05 appears although this culture's time separator is
  // a dot.
  EXPECT_EQ(DateTimeFormat::Format(t, "yyyy/MM/dd HH':'mm", dotted), "2024-03-07 09:05");
}

TEST(DateTimeFormat, GeneralPatternIsShortDateAndLongTime) {
  struct Case {
    const char* culture;
    DateTime value;
    const char* text;
  };
  // The en-US rows cover the 12-hour clock: hour 14 is written as 2 PM, and both hour 0 and hour
  // 12 as 12, told apart only by AM and PM.
  const Case cases[] = {
      {"en-US", At(2024, 3, 7, 14, 5, 9), "3/7/2024 2:05:09 PM"},
      {"en-US", At(2024, 11, 23, 0, 0, 0), "11/23/2024 12:00:00 AM"},
      {"en-US", At(2024, 11, 23, 12, 0, 0), "11/23/2024 12:00:00 PM"},
      {"de-DE", At(2024, 3, 7, 14, 5, 9), "07.03.2024 14:05:09"},
      {"de-DE", At(1, 1, 1), "01.01.0001 00:00:00"},
      {"en-GB", At(2024, 3, 7, 14, 5, 9), "07/03/2024 14:05:09"},
      {"hi-IN", At(2024, 3, 7, 14, 5, 9), "07-03-2024 2:05:09 PM"},
      {"", At(2024, 3, 7, 14, 5, 9), "03/07/2024 14:05:09"},
  };
  for (const Case& c : cases) {
    const Culture& culture = CultureNamed(c.culture);
    // Leaving out the pattern, passing "G" and passing an empty pattern must all give the same
    // text.
    EXPECT_EQ(DateTimeFormat::Format(c.value, culture), c.text);
    EXPECT_EQ(DateTimeFormat::Format(c.value, "G", culture), c.text);
    EXPECT_EQ(DateTimeFormat::Format(c.value, "", culture), c.text);
  }
}

TEST(DateTimeFormat, CustomSpecifiers) {
  const Culture& us = CultureNamed("en-US");
  DateTime t = At(2005, 1, 2, 3, 4, 5, 67);
  struct Case {
    const char* format;
    const char* text;
  };
  // A lone letter such as "d" or "T" can name a whole standard pattern, so "d" gives 1/2/2005; the
  // percent sign in "%d" asks for just the day, 2. Fractions are cut, not rounded: 67 ms is 067 as
  // "fff" and 06 as "ff".
  const Case cases[] = {
      {"yyyy", "2005"},      {"yy", "05"},          {"y", "5"},             {"yyyyy", "02005"},
      {"MM", "01"},          {"%M", "1"},           {"MMMM", "January"},    {"dd", "02"},
      {"%d", "2"},           {"HH", "03"},          {"%H", "3"},            {"hh", "03"},
      {"%h", "3"},           {"mm", "04"},          {"%m", "4"},            {"ss", "05"},
      {"%s", "5"},           {"fff", "067"},        {"ff", "06"},           {"tt", "AM"},
      {"%t", "A"},           {"d", "1/2/2005"},     {"T", "3:04:05 AM"},    {"s", "2005-01-02T03:04:05"},
      {"'at' h 'o''clock'", "at 3 oclock"},         {"\\d\\a\\y d", "day 2"},  {"yyyy|MM", "2005|01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeFormat::Format(t, c.format, us), c.text) << c.format;
  }
  EXPECT_EQ(DateTimeFormat::Format(At(2005, 1, 2, 15), "tt", CultureNamed("tr-TR")), "\u00D6S");
  EXPECT_EQ(DateTimeFormat::Format(At(2005, 1, 2, 15), "tt", CultureNamed("en-GB")), "pm");
}

TEST(DateTimeFormat, GeneralFormatReadsBackUnderEveryCulture) {
  // No value has milliseconds, because the general pattern doesn't write them and the comparison
  // after parsing would fail.
  const DateTime values[] = {At(1, 1, 1),           At(2024, 3, 7, 14, 5, 9), At(2024, 11, 23, 0, 0, 1),
                             At(2024, 2, 29, 12, 59, 59), At(9999, 12, 31, 23, 59, 59)};
  for (const Culture* culture : Culture::BuiltIn()) {
    for (const DateTime& value : values) {
      std::string text = DateTimeFormat::Format(value, *culture);
      DateTime back;
      ASSERT_TRUE(DateTimeFormat::TryParse(text, *culture, back, DateTimeKind::Utc))
          << culture->Name() << ": " << text;
      EXPECT_EQ(back, value) << culture->Name() << ": " << text;
      // Checked separately, since comparing two DateTime values ignores their kind.
      EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    }
  }
}

TEST(DateTimeFormat, ParseAlsoTakesShortDateAndSortableForms) {
  const Culture& de = CultureNamed("de-DE");
  DateTime back;
  // Spaces around the text are skipped, one-digit days and months are accepted where the pattern
  // writes two, and a missing time means midnight.
  ASSERT_TRUE(DateTimeFormat::TryParse("  7.3.2024  ", de, back));
  EXPECT_EQ(back, At(2024, 3, 7));
  ASSERT_TRUE(DateTimeFormat::TryParse("2024-03-07T14:05:09", de, back));
  EXPECT_EQ(back, At(2024, 3, 7, 14, 5, 9));
  // The designator matches in any case: the formatter writes PM for en-US, yet pm is read too.
  ASSERT_TRUE(DateTimeFormat::TryParse("3/7/2024 2:05:09 pm", CultureNamed("en-US"), back));
  EXPECT_EQ(back, At(2024, 3, 7, 14, 5, 9));
  ASSERT_TRUE(DateTimeFormat::TryParseExact("07 Juni 2024 | 09:05", "dd MMM yyyy | HH:mm", de, back));
  EXPECT_EQ(back, At(2024, 6, 7, 9, 5));
  ASSERT_TRUE(DateTimeFormat::TryParseExact("09:05:01.250", "HH:mm:ss.fff", de, back));
  // A pattern without date parts leaves the date at 1 January of year 1.
  EXPECT_EQ(back, At(1, 1, 1, 9, 5, 1, 250));
}

TEST(DateTimeFormat, ParseFailsOnOtherCulturesAndBadText) {
  struct Case {
    const char* culture;
    const char* text;
  };
  const Case cases[] = {
      {"de-DE", "3/7/2024 2:05:09 PM"},    // written under en-US
      {"en-US", "07.03.2024 14:05:09"},    // written under de-DE
      {"en-US", "07/03/2024 14:05:09"},    // en-GB's: 24-hour clock without a designator
      {"en-US", "2/30/2024 1:00:00 PM"},   // no such day
      {"en-US", "3/7/2024 13:00:00 PM"},   // no 13 o'clock on a 12-hour clock
      {"de-DE", "07.03.2024 24:00:00"},
      {"de-DE", "07.03.2024 14:05:09 x"},
      {"de-DE", "07.03.2024 14:05"},
      {"de-DE", "07.03.24x"},
      {"de-DE", ""},
      {"de-DE", "gestern"},
  };
  for (const Case& c : cases) {
    // A date that no row contains serves as a marker: after a failed parse it must still be there,
    // so callers can rely on the output staying unchanged.
    DateTime back = At(2000, 1, 1);
    EXPECT_FALSE(DateTimeFormat::TryParse(c.text, CultureNamed(c.culture), back)) << c.culture << ": " << c.text;
    EXPECT_EQ(back, At(2000, 1, 1));
  }
  DateTime back;
  // The digits fit the pattern, but the number is too large for a signed 64-bit integer, so
  // parsing has to fail rather than overflow.
  EXPECT_FALSE(DateTimeFormat::TryParseExact("99999999999999999999", "yyyyyyyyyyyyyyyyyyyy",
                                             Culture::Invariant(), back));
}

}  // namespace
}  // namespace redline
