/*
 * Builds dates, splits them into calendar fields and moves them, all on a single count of ticks
 * since 0001-01-01. Calendar work is left to std::chrono by shifting the day count to 1970, and
 * OLE dates are converted through whole milliseconds since 1899-12-30. The factories return
 * nothing for values out of range, while arithmetic throws. Both keep ticks between 0 and
 * kMaxTicks, which the divisions and overflow checks depend on.
 */
#include "core/text/DateTime.h"

#include <chrono>
#include <cmath>

#include "core/text/DateTimeRangeError.h"

namespace redline {
namespace {

// Days from 0001-01-01 to 1970-01-01, the epoch of std::chrono's calendar.
constexpr int64_t kDaysTo1970 = 719162;
// Days from 0001-01-01 to 1899-12-30, the OLE Automation epoch.
constexpr int64_t kDaysTo1899 = 693593;
constexpr int64_t kMillisPerDay = 86400000;
constexpr int64_t kOleEpochMillis = kDaysTo1899 * kMillisPerDay;
// An exclusive bound: the first millisecond after 9999-12-31, equal to 3,652,059 whole days.
constexpr int64_t kMaxMillis = DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond + 1;

std::chrono::year_month_day Civil(int64_t ticks) {
  // Ticks are not negative, so the division drops the time of day and rounds down. Tick 0 gives
  // day -719162, which is 0001-01-01.
  auto days = std::chrono::days(ticks / TimeSpan::kTicksPerDay - kDaysTo1970);
  return std::chrono::year_month_day(std::chrono::sys_days(days));
}

}  // namespace

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond, DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day))};
  // The earlier checks leave day without an upper limit. This one applies the month's length and
  // leap years, so February 29 passes in 2024 and fails in 2023.
  if (!date.ok()) return std::nullopt;
  int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + kDaysTo1970;
  int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                  minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                  millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::TryFromTicks(int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks, kind);
}

int DateTime::Year() const { return static_cast<int>(Civil(ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).day())); }

double DateTime::ToOleDate() const {
  int64_t millis = ticks / TimeSpan::kTicksPerMillisecond - kOleEpochMillis;
  if (millis < 0) {
    // Before the epoch the day counts back but the time of day counts forward.
    int64_t fraction = millis % kMillisPerDay;
    // Example: 1899-12-29 06:00 is -64,800,000 ms. The remainder is the same, so (86,400,000 -
    // 64,800,000) * 2 is subtracted, giving -108,000,000 ms, or -1.25 days. Midnight has no
    // remainder and must skip this, or it would land two days off.
    if (fraction != 0) millis -= (kMillisPerDay + fraction) * 2;
  }
  return static_cast<double>(millis) / kMillisPerDay;
}

std::optional<DateTime> DateTime::TryFromOleDate(double oleDate, DateTimeKind kind) {
  // Also rejects NaN; the bounds keep the product below in int64 range.
  if (!(oleDate > -static_cast<double>(kDaysTo1899 + 1) && oleDate < 2958466.0)) return std::nullopt;
  auto millis = static_cast<int64_t>(oleDate * kMillisPerDay + (oleDate >= 0 ? 0.5 : -0.5));
  // Undoes the mirrored fraction: -108,000,000 ms has the remainder -21,600,000, and taking away
  // twice that gives -64,800,000, which is 06:00 on 1899-12-29.
  if (millis < 0) millis -= (millis % kMillisPerDay) * 2;
  millis += kOleEpochMillis;
  // Still needed after the first check, since rounding can carry a value just inside either limit
  // onto the limit itself.
  if (millis < 0 || millis >= kMaxMillis) return std::nullopt;
  return DateTime(millis * TimeSpan::kTicksPerMillisecond, kind);
}

DateTime DateTime::Add(TimeSpan span) const {
  int64_t delta = span.Ticks();
  // Compares the step with the room left instead of adding first, because the sum could overflow
  // int64.
  if ((delta > 0 && delta > kMaxTicks - ticks) || (delta < 0 && delta < -ticks)) {
    throw DateTimeRangeError("date-time arithmetic left 0001-01-01 to 9999-12-31");
  }
  return DateTime(ticks + delta, kind);
}

DateTime DateTime::AddScaled(double value, int64_t ticksPerUnit) const {
  double delta = value * static_cast<double>(ticksPerUnit);
  // Written as a negated <= so that NaN fails too. It also keeps llround within int64; the exact
  // limit is left to Add, as kMaxTicks rounds up by one when converted to double.
  if (!(std::fabs(delta) <= static_cast<double>(kMaxTicks))) {
    throw DateTimeRangeError("date-time arithmetic left 0001-01-01 to 9999-12-31");
  }
  return Add(TimeSpan::FromTicks(std::llround(delta)));
}

DateTime DateTime::AddDays(double days) const { return AddScaled(days, TimeSpan::kTicksPerDay); }
DateTime DateTime::AddHours(double hours) const { return AddScaled(hours, TimeSpan::kTicksPerHour); }
DateTime DateTime::AddMinutes(double minutes) const { return AddScaled(minutes, TimeSpan::kTicksPerMinute); }
DateTime DateTime::AddSeconds(double seconds) const { return AddScaled(seconds, TimeSpan::kTicksPerSecond); }
DateTime DateTime::AddMilliseconds(double ms) const {
  return AddScaled(ms, TimeSpan::kTicksPerMillisecond);
}

}  // namespace redline
