/*
 * Runs a timer down by frame time, refreshes the label from it and requests the menu scene at
 * zero.
 */
#include "menus/ReturnToMenu.h"

#include <cmath>

#include "core/Device.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "core/math/Rounding.h"
#include "core/text/CompositeFormat.h"

namespace redline {

std::string ReturnToMenu::TimeLeftText(const Culture& culture, float secondsLeft) {
  const float left = secondsLeft > 0.0f ? secondsLeft : 0.0f;
  // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05.
  const int minutes = MathUtil::FloorToInt(left / 60.0f);
  const int seconds = MathUtil::FloorToInt(std::fmod(left, 60.0f));
  return Format(culture, "{0:00}:{1:00}", minutes, seconds);
}

void ReturnToMenu::OnFirstFrame() { timer = timeToReturn; }

void ReturnToMenu::OnFrame() {
  timer -= Time::FrameTime();
  if (Label* label = countdownText.Get()) label->SetText(TimeLeftText(GetDevice().CurrentCulture(), timer));
  // The timer stays at or below 0 on later frames, so only the flag prevents repeated requests.
  if (timer <= 0.0f && !loadRequested_) {
    loadRequested_ = true;
    GetDevice().Scenes().LoadScene(mainMenuSceneName);
  }
}

}  // namespace redline
