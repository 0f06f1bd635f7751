#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Label.h"

namespace redline {

class Culture;

// A countdown of timeToReturn seconds of game time from the first frame; the optional label
// shows the time left as "mm:ss" (00:00 once it is up), and when it runs out the load of
// mainMenuSceneName is requested, once.
class ReturnToMenu : public Component {
  REDLINE_COMPONENT(ReturnToMenu)
 public:
  static void Describe(TypeBuilder<ReturnToMenu>& t) {
    t.Field("countdownText", &ReturnToMenu::countdownText)
        .Field("timeToReturn", &ReturnToMenu::timeToReturn)
        .Field("mainMenuSceneName", &ReturnToMenu::mainMenuSceneName);
  }

  Ref<Label> countdownText;
  float timeToReturn = 60.0f;
  std::string mainMenuSceneName = "MainMenu";

  // Whole minutes and the whole seconds within the minute, "{0:00}:{1:00}"; 00:00 at or below 0.
  static std::string TimeLeftText(const Culture& culture, float secondsLeft);

  float Timer() const { return timer; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float timer = 0.0f;
  bool loadRequested_ = false;
};

}  // namespace redline
