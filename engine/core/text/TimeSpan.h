/*
 * Holds a duration as one signed 64-bit tick count, which the factories fill from a unit and the
 * accessors convert back. Part accessors give one component in whole numbers, while the Total ones
 * give the entire length as a fraction of that unit. Arithmetic and comparison work on the raw
 * count, so spans built from different units mix freely: 60 seconds equals 1 minute.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace redline {

// A signed length of time in 100-nanosecond ticks. The parts (Days, Hours, ...) truncate
// toward zero and carry the sign: -90 minutes is -1 hour and -30 minutes.
class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10000;
  static constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
  static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
  static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
  static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms * kTicksPerMillisecond); }
  static constexpr TimeSpan FromSeconds(int64_t s) { return TimeSpan(s * kTicksPerSecond); }
  static constexpr TimeSpan FromMinutes(int64_t m) { return TimeSpan(m * kTicksPerMinute); }
  static constexpr TimeSpan FromHours(int64_t h) { return TimeSpan(h * kTicksPerHour); }
  // The product must fit in int64_t, which allows 10,675,199 whole days either way.
  static constexpr TimeSpan FromDays(int64_t d) { return TimeSpan(d * kTicksPerDay); }

  constexpr int64_t Ticks() const { return ticks; }
  constexpr int64_t Days() const { return ticks / kTicksPerDay; }
  // Dividing first and then taking the remainder drops the larger units: 26 hours gives 26 % 24 =
  // 2 here and 1 from Days().
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

  // A double holds tick counts exactly up to 2^53, about 28.5 years; longer spans may be rounded.
  constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks) / kTicksPerMillisecond;
  }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
  // INT64_MIN has no positive counterpart, so a span of that count must not be negated.
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  // Private and explicit, so a bare number can't become a span without a factory naming its unit.
  constexpr explicit TimeSpan(int64_t ticks_) : ticks(ticks_) {}
  int64_t ticks = 0;
};

}  // namespace redline
