/*
 * Turns the system clock into DateTime values, in UTC or in local time. Both paths start from one
 * reading split into whole seconds and leftover ticks: UTC adds it to the tick count of 1970,
 * while local time sends the seconds through localtime_r and adds the leftover afterwards.
 */
#include "core/text/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace redline {
namespace {

constexpr int64_t kTicksTo1970 = 719162 * TimeSpan::kTicksPerDay;

// Ticks since 1970 in UTC, split into whole seconds and the ticks beyond them.
struct Now {
  std::time_t seconds;
  int64_t subSecondTicks;
};

Now ReadClock() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since).count();
  int64_t seconds = ticks / TimeSpan::kTicksPerSecond;
  int64_t rest = ticks % TimeSpan::kTicksPerSecond;
  // Division truncates toward zero, so before 1970 the rest is negative; borrowing a second keeps
  // it in 0 to 9,999,999. One tick before 1970 becomes second -1 with rest 9,999,999.
  if (rest < 0) {
    rest += TimeSpan::kTicksPerSecond;
    --seconds;
  }
  return {static_cast<std::time_t>(seconds), rest};
}

}  // namespace

DateTime SystemWallClock::UtcNow() const {
  Now now = ReadClock();
  int64_t ticks = kTicksTo1970 + static_cast<int64_t>(now.seconds) * TimeSpan::kTicksPerSecond + now.subSecondTicks;
  return DateTime::TryFromTicks(ticks, DateTimeKind::Utc).value_or(DateTime().WithKind(DateTimeKind::Utc));
}

DateTime SystemWallClock::LocalNow() const {
  Now now = ReadClock();
  std::tm local{};
  if (localtime_r(&now.seconds, &local) == nullptr) return UtcNow().WithKind(DateTimeKind::Local);
  // A leap second shows as :60; hold it at :59.
  int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  auto date = DateTime::TryCreate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                  local.tm_min, second, 0, DateTimeKind::Local);
  if (!date) return UtcNow().WithKind(DateTimeKind::Local);
  // std::tm stops at whole seconds, so the ticks below a second are put back here.
  return date->Add(TimeSpan::FromTicks(now.subSecondTicks));
}

}  // namespace redline
