#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Button.h"

namespace redline {

// Hides a panel at the first frame; each press of its button shows or hides it. It goes by its
// own record of what it did, which nothing else updates: after another component hid the
// panel, the next press only turns the record to hidden and the press after that shows it.
class TogglePanel : public Component {
  REDLINE_COMPONENT(TogglePanel)
 public:
  static void Describe(TypeBuilder<TogglePanel>& t) {
    t.Field("targetPanel", &TogglePanel::targetPanel).Field("toggleButton", &TogglePanel::toggleButton);
  }

  Ref<SceneObject> targetPanel;
  Ref<Button> toggleButton;

  bool IsVisible() const { return isVisible; }

  void OnFirstFrame() override;

 private:
  void Toggle();

  bool isVisible = false;
};

}  // namespace redline
