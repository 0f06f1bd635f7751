#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/PanelGroup.h"

namespace redline {

// Fades a panel out from its group's current alpha over fadeDuration seconds of game time and
// hides it, when its button is pressed. From the start of the fade the group takes no input and
// lets pointers through. Once the panel is hidden its group is whole again (alpha 1, input on),
// so whatever shows the panel next, if only by activating it, shows it visible and taking
// clicks. Without its panel or button, or with the panel already inactive, it does nothing.
class HidePanelButton : public Component {
  REDLINE_COMPONENT(HidePanelButton)
 public:
  static void Describe(TypeBuilder<HidePanelButton>& t) {
    t.Field("panelToHide", &HidePanelButton::panelToHide)
        .Field("hideButton", &HidePanelButton::hideButton)
        .Field("fadeDuration", &HidePanelButton::fadeDuration);
  }

  Ref<SceneObject> panelToHide;
  Ref<Button> hideButton;
  float fadeDuration = 0.25f;

  void OnFirstFrame() override;

 private:
  void HidePanel();
  Routine FadeOut();

  Ref<PanelGroup> canvasGroup;
};

}  // namespace redline
