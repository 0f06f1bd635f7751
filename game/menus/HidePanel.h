#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Button.h"

namespace redline {

// Hides a panel at once when its button is pressed (its alpha and group left alone).
class HidePanel : public Component {
  REDLINE_COMPONENT(HidePanel)
 public:
  static void Describe(TypeBuilder<HidePanel>& t) {
    t.Field("targetPanel", &HidePanel::targetPanel).Field("hideButton", &HidePanel::hideButton);
  }

  Ref<SceneObject> targetPanel;
  Ref<Button> hideButton;

  void OnFirstFrame() override;

 private:
  void Hide();
};

}  // namespace redline
