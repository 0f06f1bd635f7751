#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Button.h"

namespace redline {

// Hides a panel at the first frame; each press of its button shows the panel if it is hidden
// and hides it if it is shown, whichever component showed or hid it last, so the button never
// falls out of step with the panel.
class TogglePanel : public Component {
  REDLINE_COMPONENT(TogglePanel)
 public:
  static void Describe(TypeBuilder<TogglePanel>& t) {
    t.Field("targetPanel", &TogglePanel::targetPanel).Field("toggleButton", &TogglePanel::toggleButton);
  }

  Ref<SceneObject> targetPanel;
  Ref<Button> toggleButton;

  // Whether the last press showed the panel.
  bool IsVisible() const { return isVisible; }

  void OnFirstFrame() override;

 private:
  void Toggle();

  bool isVisible = false;
};

}  // namespace redline
