/*
 * Runs the tutorial as a chain of click listeners. OnFirstFrame checks the stored flag and starts
 * the first step; StartStep shows the instruction and arms the button, whose click raises
 * currentStep and calls StartStep again, until the index passes the last button and EndTutorial
 * runs. The arrow blinks in a separate routine that EndTutorial stops.
 */
#include "menus/TutorialSequenceFixed.h"

#include <algorithm>

#include "core/Device.h"
#include "core/prefs/LocalPreferences.h"
#include "menus/MenuFade.h"

namespace redline {

void TutorialSequenceFixed::OnFirstFrame() {
  const bool shown = GetDevice().Preferences().GetInt(kShownKey, 0) == 1;
  SceneObject* overlay = overlayPanel.Get();
  if (shown) {
    if (overlay) overlay->SetActive(false);
    return;
  }
  if (overlay) overlay->SetActive(true);
  if (guideArrow) StartRoutine(FadeArrowLoop(guideArrow));
  StartStep(currentStep);
}

void TutorialSequenceFixed::StartStep(int step) {
  // An empty button list ends the tutorial here at step 0, which also stores it as shown.
  if (step >= static_cast<int>(tutorialButtons.size())) {
    EndTutorial();
    return;
  }
  if (Label* label = guideText.Get(); label && step < static_cast<int>(instructions.size()))
    label->SetText(instructions[static_cast<std::size_t>(step)]);
  Button& button = *tutorialButtons[static_cast<std::size_t>(step)];
  UiEvent<>& click = button.onClick;
  // With buttons A, B, A, step 2 finds the entry made at step 0, adds a new listener to A and
  // removes the old one, leaving one advancing listener there.
  const auto earlier = std::find_if(advancing_.begin(), advancing_.end(), [&](const auto& e) { return e.first == &button; });
  const UiEvent<>::Handle handle = click.AddListener(*this, [this] { StartStep(++currentStep); });
  if (earlier == advancing_.end()) {
    advancing_.emplace_back(&button, handle);
  } else {
    click.RemoveListener(earlier->second);
    earlier->second = handle;
  }
}

void TutorialSequenceFixed::EndTutorial() {
  if (SceneObject* overlay = overlayPanel.Get()) overlay->SetActive(false);
  if (Image* arrow = guideArrow.Get()) arrow->Object().SetActive(false);
  if (Label* label = guideText.Get()) label->Object().SetActive(false);
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(kShownKey, 1);
  prefs.Save();
  StopAllRoutines();
  GetDevice().Logs().Info("Tutorial Completed!");
}

Routine TutorialSequenceFixed::FadeArrowLoop(Ref<Image> img) {
  const MenuFade::AlphaWriter alpha = MenuFade::GraphicAlpha(*img);
  constexpr auto order = MenuFade::Order::WriteThenAdvance;
  while (true) {
    // With the default settings a full blink takes about 1 + 0.5 + 1 + 0.5 = 3 seconds.
    for (MenuFade::Fade out(alpha, 1.0f, 0.0f, arrowFadeDuration, order); out.Next();) co_await NextFrame{};
    co_await WaitSeconds{arrowPauseDuration};
    for (MenuFade::Fade in(alpha, 0.0f, 1.0f, arrowFadeDuration, order); in.Next();) co_await NextFrame{};
    co_await WaitSeconds{arrowPauseDuration};
  }
}

void TutorialSequenceFixed::ResetTutorial() {
  LocalPreferences& prefs = GetDevice().Preferences();
  // With the key gone, OnFirstFrame reads the default 0; a tutorial already running is not
  // restarted.
  prefs.DeleteKey(kShownKey);
  prefs.Save();
  GetDevice().Logs().Info("Tutorial has been reset. It will show again on next start.");
}

}  // namespace redline
