/*
 * Checks DateTime as a count of ticks from the start of year 1 up to kMaxTicks, together with the
 * spans between dates and the conversion to and from OLE Automation dates. Creating a date from
 * parts, ticks or an OLE number returns an empty optional when the input is out of range, whereas
 * arithmetic on an existing date throws DateTimeRangeError. The kind is a label that travels with
 * a value but takes no part in comparing or subtracting.
 */
#include "core/text/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/DateTimeRangeError.h"

namespace redline {
namespace {

// Builds a date that must be valid and throws otherwise, so the tests can use the result without
// checking an optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0,
            DateTimeKind kind = DateTimeKind::Unspecified) {
  auto value = DateTime::TryCreate(y, mo, d, h, mi, s, ms, kind);
  if (!value) throw std::invalid_argument("bad test date");
  return *value;
}

TEST(DateTime, TryCreateValidatesEveryField) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    bool ok;
  };
  // The February rows pin down the leap year rule: 1900 is divisible by 100 but not by 400 and has
  // no 29th, while 2000 has one.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, true},          {9999, 12, 31, 23, 59, 59, 999, true},
      {2024, 2, 29, 0, 0, 0, 0, true},      {2023, 2, 29, 0, 0, 0, 0, false},
      {1900, 2, 29, 0, 0, 0, 0, false},     {2000, 2, 29, 0, 0, 0, 0, true},
      {0, 1, 1, 0, 0, 0, 0, false},         {10000, 1, 1, 0, 0, 0, 0, false},
      {2024, 0, 1, 0, 0, 0, 0, false},      {2024, 13, 1, 0, 0, 0, 0, false},
      {2024, 4, 31, 0, 0, 0, 0, false},     {2024, 1, 0, 0, 0, 0, 0, false},
      {2024, 1, 1, 24, 0, 0, 0, false},     {2024, 1, 1, 0, 60, 0, 0, false},
      {2024, 1, 1, 0, 0, 60, 0, false},     {2024, 1, 1, 0, 0, 0, 1000, false},
      {2024, 1, 1, -1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto value = DateTime::TryCreate(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    ASSERT_EQ(value.has_value(), c.ok) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
    // Rejected rows end here, as there is no value to read the fields from.
    if (!value) continue;
    EXPECT_EQ(value->Year(), c.y);
    EXPECT_EQ(value->Month(), c.mo);
    EXPECT_EQ(value->Day(), c.d);
    EXPECT_EQ(value->Hour(), c.h);
    EXPECT_EQ(value->Minute(), c.mi);
    EXPECT_EQ(value->Second(), c.s);
    EXPECT_EQ(value->Millisecond(), c.ms);
  }
  EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
  // A millisecond is 10,000 ticks, so the start of the last one lies 9,999 ticks before the last
  // valid tick.
  EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::kMaxTicks - 9999);
  EXPECT_FALSE(DateTime::TryFromTicks(-1));
  EXPECT_FALSE(DateTime::TryFromTicks(DateTime::kMaxTicks + 1));
}

TEST(DateTime, DifferencesAreSpansWithPartsAndTotals) {
  DateTime from = At(2024, 3, 7, 22, 30, 0, 0, DateTimeKind::Local);
  DateTime to = At(2024, 3, 10, 1, 45, 30, 500, DateTimeKind::Utc);
  TimeSpan span = to - from;  // kinds do not take part
  // The parts are what remains after the larger units are taken out, while the totals express the
  // whole span in one unit: 2 days, 3 hours and 15 minutes are 51.25 hours, plus 30.5 seconds.
  EXPECT_EQ(span.Days(), 2);
  EXPECT_EQ(span.Hours(), 3);
  EXPECT_EQ(span.Minutes(), 15);
  EXPECT_EQ(span.Seconds(), 30);
  EXPECT_EQ(span.Milliseconds(), 500);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 3 * 3600 + 15 * 60 + 30.5);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 51.25 + 30.5 / 3600);

  TimeSpan back = from - to;
  // In a negative span each part carries the sign and is cut toward zero, so this is -2 days and
  // -3 hours, not -3 days plus a positive rest.
  EXPECT_EQ(back.Days(), -2);
  EXPECT_EQ(back.Hours(), -3);
  EXPECT_EQ(back.Minutes(), -15);
  EXPECT_LT(back, TimeSpan());
  EXPECT_EQ(from + span, to);
}

TEST(DateTime, DatePartAndComparisonsIgnoreKindButKeepIt) {
  DateTime t = At(2024, 3, 7, 14, 5, 9, 250, DateTimeKind::Utc);
  EXPECT_EQ(t.Date(), At(2024, 3, 7));
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromMilliseconds(((14 * 60 + 5) * 60 + 9) * 1000 + 250));
  // Only the label changes, not the clock time, so both values are equal.
  EXPECT_EQ(t, t.WithKind(DateTimeKind::Local));
  EXPECT_LT(t.Date(), t);
  EXPECT_GT(t.AddMilliseconds(1), t);
}

TEST(DateTime, ArithmeticRoundsToTicksAndThrowsOutsideTheRange) {
  DateTime t = At(2024, 12, 31, 23, 30);
  EXPECT_EQ(t.AddMinutes(30), At(2025, 1, 1));
  EXPECT_EQ(t.AddHours(-24), At(2024, 12, 30, 23, 30));
  EXPECT_EQ(t.AddDays(0.5), At(2025, 1, 1, 11, 30));
  EXPECT_EQ(t.AddSeconds(1.5).Millisecond(), 500);
  // A tick is 100 ns and 0.00000005 s is 50 ns.
  EXPECT_EQ(t.AddSeconds(0.00000005).Ticks(), t.Ticks() + 1);  // half a tick rounds up
  EXPECT_EQ(At(2024, 3, 1).AddDays(-1), At(2024, 2, 29));
  EXPECT_EQ(t.AddSeconds(1.5).Kind(), t.Kind());

  EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), DateTimeRangeError);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), DateTimeRangeError);
  // 1e300 days is far beyond any 64-bit tick count, and NaN compares false with every limit; both
  // must still end in the range error and not in a meaningless date.
  EXPECT_THROW(t.AddDays(1e300), DateTimeRangeError);
  EXPECT_THROW(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()), DateTimeRangeError);
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(0), DateTime::MaxValue());
}

TEST(DateTime, OleAutomationDatesBothWays) {
  struct Case {
    DateTime date;
    double ole;
  };
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, which
  // runs forward even below zero: -1.25 is one day back to the 29th, then 0.25 of a day on, to
  // 06:00. This is why -1.75 is later in that day than -1.25.
  const Case cases[] = {
      {At(1899, 12, 30), 0.0},
      {At(1899, 12, 30, 12), 0.5},
      {At(1900, 1, 1), 2.0},
      {At(1900, 3, 1), 61.0},
      {At(2025, 12, 9, 12), 46000.5},
      {At(1899, 12, 29, 6), -1.25},  // a day back, then forward into it
      {At(1899, 12, 29, 18), -1.75},
      {At(1800, 1, 1), -36522.0},
      {At(1, 1, 1), -693593.0},
      {At(2024, 3, 7, 14, 5, 9, 250), (45358.0 * 86400000 + 50709250) / 86400000},
  };
  for (const Case& c : cases) {
    // Compared exactly, without a tolerance, so the conversion has to give the very double that is
    // written in the row.
    EXPECT_EQ(c.date.ToOleDate(), c.ole) << c.ole;
    auto back = DateTime::TryFromOleDate(c.ole, DateTimeKind::Utc);
    ASSERT_TRUE(back) << c.ole;
    EXPECT_EQ(*back, c.date) << c.ole;
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
  }
}

// 9,999 extra ticks are one short of a millisecond and so vanish, and 0.4 ms too much on the way
// in rounds back down to the same date.
TEST(DateTime, OleConversionWorksInWholeMilliseconds) {
  DateTime t = At(2024, 3, 7, 14, 5, 9, 250);
  // Ticks below a millisecond are dropped on the way out.
  EXPECT_EQ(t.Add(TimeSpan::FromTicks(9999)).ToOleDate(), t.ToOleDate());
  // Coming in, the nearest millisecond wins.
  double almost = t.ToOleDate() + 0.4 / 86400000;
  EXPECT_EQ(*DateTime::TryFromOleDate(almost), t);
  // The last millisecond of the range survives the round trip.
  DateTime last = At(9999, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ(*DateTime::TryFromOleDate(last.ToOleDate()), last);
}

TEST(DateTime, OleDatesOutsideTheRangeFail) {
  // 2958466 and -693594 are the first whole days outside the range on either side; -693593 is 1
  // January of year 1, as the table above shows.
  for (double ole : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 2958466.0, 1e300, -693594.0, -1e300}) {
    EXPECT_FALSE(DateTime::TryFromOleDate(ole)) << ole;
  }
}

}  // namespace
}  // namespace redline
