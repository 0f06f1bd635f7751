/*
 * Checks the two clocks behind the WallClock interface: the fake one against exact dates, since
 * its time moves only on request, and the system one against the C library, with room for the time
 * that passes between readings.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/text/DateTimeRangeError.h"
#include "core/text/FakeWallClock.h"
#include "core/text/SystemWallClock.h"

namespace redline {
namespace {

TEST(FakeWallClock, StandsStillUntilSetOrAdvanced) {
  DateTime start = *DateTime::TryCreate(2024, 3, 7, 23, 30);
  // Two hours past 23:30 falls on the next day, so the offset has to carry into the date.
  FakeWallClock clock(start, TimeSpan::FromHours(2));
  const WallClock& wall = clock;
  EXPECT_EQ(wall.UtcNow(), start);
  EXPECT_EQ(wall.UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(wall.LocalNow(), *DateTime::TryCreate(2024, 3, 8, 1, 30));
  EXPECT_EQ(wall.LocalNow().Kind(), DateTimeKind::Local);

  clock.Advance(TimeSpan::FromMilliseconds(1500));
  EXPECT_EQ(wall.UtcNow() - start, TimeSpan::FromMilliseconds(1500));
  clock.SetLocalOffset(TimeSpan::FromHours(-5));
  // 23:30 minus five hours is 18:30; the extra 1.5 seconds do not change the hour.
  EXPECT_EQ(wall.LocalNow().Hour(), 18);
  clock.SetUtcNow(DateTime::MaxValue());
  EXPECT_EQ(wall.UtcNow().Kind(), DateTimeKind::Utc);
  // The clock already stands at the largest date, so even a single tick is out of range.
  EXPECT_THROW(clock.Advance(TimeSpan::FromTicks(1)), DateTimeRangeError);
}

TEST(SystemWallClock, UtcNowAgreesWithTheSystemTime) {
  SystemWallClock clock;
  std::time_t before = std::time(nullptr);
  DateTime now = clock.UtcNow();
  std::time_t after = std::time(nullptr);
  DateTime epoch = *DateTime::TryCreate(1970, 1, 1);
  double seconds = (now - epoch).TotalSeconds();
  EXPECT_GE(seconds, static_cast<double>(before));
  // std::time drops the fraction of the second, so the clock may read almost one second more than
  // the later value.
  EXPECT_LT(seconds, static_cast<double>(after) + 1);
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);

  std::tm local{};
  ASSERT_NE(localtime_r(&after, &local), nullptr);
  // tm_gmtoff is the local offset in seconds east of UTC, with daylight saving included.
  TimeSpan offset = TimeSpan::FromSeconds(local.tm_gmtoff);
  DateTime localNow = clock.LocalNow();
  EXPECT_EQ(localNow.Kind(), DateTimeKind::Local);
  EXPECT_LT(std::abs((localNow - now - offset).TotalSeconds()), 5.0);
}

}  // namespace
}  // namespace redline
