#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/PanelGroup.h"

namespace redline {

// Hides its panel at the first frame and shows it when its button is pressed: faded in over
// 0.3 seconds of game time with useFade (from alpha 0, taking no input and letting pointers
// through until the end), or at once without. A hidden panel's group stays whole (alpha 1,
// input on), so a panel that anything else activates is visible and takes clicks.
class ShowPanelOnClick : public Component {
  REDLINE_COMPONENT(ShowPanelOnClick)
 public:
  static void Describe(TypeBuilder<ShowPanelOnClick>& t) {
    t.Field("targetPanel", &ShowPanelOnClick::targetPanel)
        .Field("panelButton", &ShowPanelOnClick::panelButton)
        .Field("useFade", &ShowPanelOnClick::useFade);
  }

  static constexpr float kFadeSeconds = 0.3f;

  Ref<SceneObject> targetPanel;
  Ref<Button> panelButton;
  bool useFade = true;

  void OnFirstFrame() override;

 private:
  void ShowPanel();
  Routine FadeIn();

  Ref<PanelGroup> canvasGroup;
};

}  // namespace redline
