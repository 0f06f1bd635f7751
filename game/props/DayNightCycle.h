#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Curve.h"
#include "core/math/Gradient.h"
#include "render/DirectionalLight.h"

namespace redline {

// Runs a time of day (hours, 0 up to 24) one full day per fullDayLengthInRealMinutes of game
// time and turns, tints and dims sunLight from it: elevation timeOfDay / 24 * 360 - 90 degrees
// (level at 6 and 18, straight down at 12) at a fixed heading of 170, colour and intensity
// sampled at timeOfDay / 24. The time is kept in "SavedGameTime" when the game is paused or
// quits; the very first launch starts at the device's local time of day.
class DayNightCycle : public Component {
  REDLINE_COMPONENT(DayNightCycle)
 public:
  static void Describe(TypeBuilder<DayNightCycle>& t) {
    t.Field("sunLight", &DayNightCycle::sunLight)
        .Field("timeOfDay", &DayNightCycle::timeOfDay)
        .Field("fullDayLengthInRealMinutes", &DayNightCycle::fullDayLengthInRealMinutes)
        .Field("sunColor", &DayNightCycle::sunColor)
        .Field("sunIntensity", &DayNightCycle::sunIntensity)
        .Method("SaveTime", &DayNightCycle::SaveTime)
        .Method("LoadTime", &DayNightCycle::LoadTime);
  }

  static constexpr const char* SAVE_TIME_KEY = "SavedGameTime";
  static constexpr float kSunHeading = 170.0f;

  Ref<DirectionalLight> sunLight;
  float timeOfDay = 0.0f;
  float fullDayLengthInRealMinutes = 10.0f;  // read once, on the first frame
  float timeRate = 0.0f;                     // game hours per second
  Gradient sunColor;
  Curve sunIntensity;

  // Stores timeOfDay under "SavedGameTime" and saves the preferences at once.
  void SaveTime();
  // The stored time of day, or the device's local time of day when none is stored.
  void LoadTime();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
};

}  // namespace redline
