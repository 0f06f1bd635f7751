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
// lets pointers through, and it stays so (at alpha 0) after the panel is hidden. Without its
// panel or button, or with the panel already inactive, it does nothing.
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
