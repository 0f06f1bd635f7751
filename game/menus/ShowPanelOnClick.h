#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/PanelGroup.h"

namespace redline {

// Hides its panel at the first frame (group at alpha 0, no input, pointers through) and shows
// it when its button is pressed: faded in over 0.3 seconds of game time with useFade, the
// input flags coming back only at the end, or at once without. It restores a panel that a
// fade-out left invisible.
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
