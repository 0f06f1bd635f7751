#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/text/DateTime.h"
#include "ui/Label.h"

namespace redline {

// Days and hours left until a local date and time, shown as "NN Days" and "NN Hours" (at least
// two digits each) and refreshed every frame; "00 Days" and "00 Hours" from the target on. An
// impossible date leaves the target at the earliest date, so it reads as past.
class DateCountdown : public Component {
  REDLINE_COMPONENT(DateCountdown)
 public:
  static void Describe(TypeBuilder<DateCountdown>& t) {
    t.Field("daysText", &DateCountdown::daysText)
        .Field("hoursText", &DateCountdown::hoursText)
        .Field("targetYear", &DateCountdown::targetYear)
        .Field("targetMonth", &DateCountdown::targetMonth)
        .Field("targetDay", &DateCountdown::targetDay)
        .Field("targetHour", &DateCountdown::targetHour)
        .Field("targetMinute", &DateCountdown::targetMinute);
  }

  Ref<Label> daysText;
  Ref<Label> hoursText;
  int targetYear = 2025;
  int targetMonth = 9;
  int targetDay = 29;
  int targetHour = 0;
  int targetMinute = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  DateTime targetDate;
};

}  // namespace redline
