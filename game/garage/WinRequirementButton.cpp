/*
 * Compares a stored win count with the requirement and mirrors the result on the button, text and
 * overlay. OnFirstFrame settles the button reference before RefreshWins, because UpdateUI sets
 * that button's state.
 */
#include "garage/WinRequirementButton.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

void WinRequirementButton::OnFirstFrame() {
  if (!button) button = Ref<Button>::FromRaw(Object().GetComponent<Button>());
  RefreshWins();
  if (Button* b = button.Get()) b->onClick.AddListener(*this, [this] { OnButtonClick(); });
}

void WinRequirementButton::RefreshWins() {
  currentWins_ = GetDevice().Preferences().GetInt(prefsKey, 0);
  UpdateUI();
}

void WinRequirementButton::UpdateUI() {
  // The limit itself counts: with requiredWins at 3, a count of 2 stays locked and 3 unlocks.
  const bool unlocked = currentWins_ >= requiredWins;
  if (Label* text = requirementText.Get())
    text->SetText(unlocked ? "Unlocked!" : "Requires " + std::to_string(requiredWins) + " Wins");
  if (Button* b = button.Get()) b->SetInteractable(unlocked);
  if (SceneObject* overlay = lockedOverlay.Get()) overlay->SetActive(!unlocked);
}

void WinRequirementButton::OnButtonClick() {
  Log::Info("Button clicked: Requirement met! (" + std::to_string(requiredWins) + " wins)");
}

}  // namespace redline
