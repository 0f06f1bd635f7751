#pragma once

#include "core/text/WallClock.h"

namespace redline {

// A wall clock that stands still until told: set it, or advance it. Local time is UTC plus a
// fixed offset (no daylight-saving changes).
class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(DateTime utcNow, TimeSpan localOffset = TimeSpan());

  DateTime UtcNow() const override;
  DateTime LocalNow() const override;

  void SetUtcNow(DateTime utcNow);
  void SetLocalOffset(TimeSpan offset);
  // Moves both UTC and local time on; throws DateTimeRangeError past 9999-12-31.
  void Advance(TimeSpan span);

 private:
  DateTime utc;
  TimeSpan localOffset;
};

}  // namespace redline
