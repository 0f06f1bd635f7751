#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "core/text/TimeSpan.h"

namespace redline {

enum class DateTimeKind { Unspecified, Utc, Local };

// A civil (proleptic Gregorian) date and time from 0001-01-01 00:00 to 9999-12-31 23:59:59.9999999
// in 100-nanosecond ticks, with a kind that says whether it is UTC, local or neither. The kind
// is a label only: comparisons and differences use the ticks alone.
class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3155378975999999999;

  constexpr DateTime() = default;  // 0001-01-01 00:00:00, unspecified
  // Fails on a field out of its range (month 13, February 30, hour 24, ...).
  static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> TryFromTicks(int64_t ticks,
                                              DateTimeKind kind = DateTimeKind::Unspecified);
  static constexpr DateTime MinValue() { return DateTime(0, DateTimeKind::Unspecified); }
  static constexpr DateTime MaxValue() { return DateTime(kMaxTicks, DateTimeKind::Unspecified); }

  // OLE Automation date: days since 1899-12-30 00:00, the fraction being the time of day. Before
  // that day the integer part counts days back and the fraction still runs forward (-1.25 is
  // 1899-12-29 06:00). Whole milliseconds count; the range is the whole of DateTime's.
  double ToOleDate() const;
  // Rounds to the nearest millisecond; fails on NaN and on dates outside the range.
  static std::optional<DateTime> TryFromOleDate(double oleDate,
                                                DateTimeKind kind = DateTimeKind::Unspecified);

  constexpr int64_t Ticks() const { return ticks; }
  constexpr DateTimeKind Kind() const { return kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  // Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::kTicksPerDay, kind); }
  TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::kTicksPerDay); }
  DateTime WithKind(DateTimeKind k) const { return DateTime(ticks, k); }

  // These throw DateTimeRangeError when the result leaves the range. Fractions round to the
  // nearest tick.
  DateTime Add(TimeSpan span) const;
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double milliseconds) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(const DateTime& o) const { return TimeSpan::FromTicks(ticks - o.ticks); }
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  std::strong_ordering operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

 private:
  constexpr DateTime(int64_t ticks_, DateTimeKind kind_) : ticks(ticks_), kind(kind_) {}
  DateTime AddScaled(double value, int64_t ticksPerUnit) const;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace redline
