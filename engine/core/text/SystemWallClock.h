#pragma once

#include "core/text/WallClock.h"

namespace redline {

// The machine's clock, local time in the process's time zone (TZ), at tick resolution.
class SystemWallClock final : public WallClock {
 public:
  DateTime UtcNow() const override;
  DateTime LocalNow() const override;
};

}  // namespace redline
