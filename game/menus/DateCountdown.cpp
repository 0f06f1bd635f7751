/*
 * Fixes the target date once, then on each frame subtracts the current time from it and writes the
 * result to two labels.
 */
#include "menus/DateCountdown.h"

#include "core/Device.h"
#include "core/text/CompositeFormat.h"
#include "core/text/WallClock.h"

namespace redline {

void DateCountdown::OnFirstFrame() {
  // The target is built as local time because OnFrame subtracts LocalNow from it; both sides must
  // use the same clock.
  targetDate = DateTime::TryCreate(targetYear, targetMonth, targetDay, targetHour, targetMinute, 0, 0, DateTimeKind::Local)
                   .value_or(DateTime::MinValue());
}

void DateCountdown::OnFrame() {
  Device& device = GetDevice();
  const TimeSpan left = targetDate - device.GetWallClock().LocalNow();
  const bool ahead = left > TimeSpan();
  const Culture& culture = device.CurrentCulture();
  daysText->SetText(Format(culture, "{0:00} Days", ahead ? left.Days() : 0));
  hoursText->SetText(Format(culture, "{0:00} Hours", ahead ? left.Hours() : 0));
}

}  // namespace redline
