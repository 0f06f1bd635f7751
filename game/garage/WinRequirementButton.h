#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {

// Keeps a button locked until the win count stored under prefsKey reaches requiredWins: the
// button takes clicks, the text reads "Unlocked!" and the overlay hides only then. The count
// is read on the first frame and again at RefreshWins. What the button does for the player
// comes from its scene listeners.
class WinRequirementButton : public Component {
  REDLINE_COMPONENT(WinRequirementButton)
 public:
  static void Describe(TypeBuilder<WinRequirementButton>& t) {
    t.Field("requiredWins", &WinRequirementButton::requiredWins)
        .Field("prefsKey", &WinRequirementButton::prefsKey)
        .Field("button", &WinRequirementButton::button)
        .Field("requirementText", &WinRequirementButton::requirementText)
        .Field("lockedOverlay", &WinRequirementButton::lockedOverlay)
        .Method("RefreshWins", &WinRequirementButton::RefreshWins);
  }

  std::int32_t requiredWins = 1;
  std::string prefsKey = "PlayerWins";
  Ref<Button> button;  // unset: the button on this object
  Ref<Label> requirementText;
  Ref<SceneObject> lockedOverlay;

  void RefreshWins();
  std::int32_t CurrentWins() const { return currentWins_; }

  void OnFirstFrame() override;

 private:
  void UpdateUI();
  void OnButtonClick();

  std::int32_t currentWins_ = 0;
};

}  // namespace redline
