#pragma once

#include "core/text/DateTime.h"

namespace redline {

// The calendar time of the device: UTC and local now. Tests use FakeWallClock.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime UtcNow() const = 0;   // kind Utc
  virtual DateTime LocalNow() const = 0;  // kind Local
};

}  // namespace redline
