/*
 * Advances a clock in game hours each frame and sets the sun's angle, colour and intensity from
 * it. OnFirstFrame settles the rate and the starting hour that OnFrame builds on, and pausing or
 * quitting stores the hour for the next LoadTime.
 */
#include "props/DayNightCycle.h"

#include <cmath>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/WallClock.h"

namespace redline {

void DayNightCycle::OnFirstFrame() {
  // With the default 10 minutes this is 24 / 600 = 0.04 game hours per second.
  timeRate = 24.0f / (fullDayLengthInRealMinutes * 60.0f);
  // The negated comparison also catches NaN, and the finite test catches a length so small that
  // the division overflows.
  if (!(fullDayLengthInRealMinutes > 0.0f) || !std::isfinite(timeRate)) {
    // A day of no length would make the time infinite, and then stored for good.
    Log::Warning("[DayNightCycle] fullDayLengthInRealMinutes must be above 0; the time of day stands still.");
    timeRate = 0.0f;
  }
  LoadTime();
}

void DayNightCycle::OnFrame() {
  timeOfDay += Time::FrameTime() * timeRate;
  // The remainder keeps the overshoot past midnight: 24.01 becomes 0.01, not 0.
  if (timeOfDay >= 24.0f) timeOfDay = std::fmod(timeOfDay, 24.0f);
  const float dayFraction = timeOfDay / 24.0f;
  DirectionalLight& sun = *sunLight;
  sun.GetTransform().SetRotation(Quaternion::Euler(dayFraction * 360.0f - 90.0f, kSunHeading, 0.0f));
  sun.color = sunColor.Evaluate(dayFraction);
  sun.intensity = sunIntensity.Evaluate(dayFraction);
}

void DayNightCycle::OnPause(bool paused) {
  if (paused) SaveTime();
}

void DayNightCycle::OnQuit() { SaveTime(); }

void DayNightCycle::SaveTime() {
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetFloat(SAVE_TIME_KEY, timeOfDay);
  prefs.Save();
}

void DayNightCycle::LoadTime() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  if (prefs.HasKey(SAVE_TIME_KEY)) {
    timeOfDay = prefs.GetFloat(SAVE_TIME_KEY);
    return;
  }
  const DateTime now = GetDevice().GetWallClock().LocalNow();
  timeOfDay = static_cast<float>(now.Hour()) + static_cast<float>(now.Minute()) / 60.0f;
}

}  // namespace redline
