#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace redline {

// Walks a new player once through a fixed row of buttons: the overlay shows, the guide text
// names the step, the arrow blinks, and each press of the step's button moves on. After the
// last button the overlay goes, "TutorialShown" = 1 is stored and saved, and the tutorial never
// shows again on this device. A step replaces only the advancing listener that the tutorial
// itself put on its button earlier (a button used at two steps advances once a press); what
// other components and the scene put on the button keeps working. Each button keeps its
// advancing listener for the rest of the scene, so pressing an earlier step's button again
// advances one step too, and after the end any of them runs the end again.
class TutorialSequenceFixed : public Component {
  REDLINE_COMPONENT(TutorialSequenceFixed)
 public:
  static void Describe(TypeBuilder<TutorialSequenceFixed>& t) {
    t.Field("overlayPanel", &TutorialSequenceFixed::overlayPanel)
        .Field("guideText", &TutorialSequenceFixed::guideText)
        .Field("guideArrow", &TutorialSequenceFixed::guideArrow)
        .Field("arrowFadeDuration", &TutorialSequenceFixed::arrowFadeDuration)
        .Field("arrowPauseDuration", &TutorialSequenceFixed::arrowPauseDuration)
        .Field("tutorialButtons", &TutorialSequenceFixed::tutorialButtons)
        .Field("instructions", &TutorialSequenceFixed::instructions);
  }

  static constexpr const char* kShownKey = "TutorialShown";

  Ref<SceneObject> overlayPanel;
  Ref<Label> guideText;
  Ref<Image> guideArrow;
  float arrowFadeDuration = 1.0f;
  float arrowPauseDuration = 0.5f;
  std::vector<Ref<Button>> tutorialButtons;
  std::vector<std::string> instructions;  // by step; may be shorter than the buttons

  int CurrentStep() const { return currentStep; }

  // A developer's command: forgets that the tutorial was done, so it shows at the next start.
  void ResetTutorial();

  void OnFirstFrame() override;

 private:
  void StartStep(int step);
  void EndTutorial();
  Routine FadeArrowLoop(Ref<Image> img);

  int currentStep = 0;
  // The advancing listener the tutorial put on each button, so a step removes its own only.
  std::vector<std::pair<const Button*, UiEvent<>::Handle>> advancing_;
};

}  // namespace redline
