#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {

// The player's shadows switch: applies the stored choice ("ShadowsEnabled", on when absent)
// to the engine on its first frame and stores each flip at once. The frame-rate governors may
// switch shadows too; whoever writes last decides.
class ShadowToggle : public Component {
  REDLINE_COMPONENT(ShadowToggle)
 public:
  static void Describe(TypeBuilder<ShadowToggle>& t) {
    t.Field("toggleText", &ShadowToggle::toggleText)
        .Field("toggleButton", &ShadowToggle::toggleButton)
        .Method("ToggleShadows", &ShadowToggle::ToggleShadows);
  }

  static constexpr const char* ShadowsPrefKey = "ShadowsEnabled";

  Ref<Label> toggleText;     // optional
  Ref<Button> toggleButton;  // optional

  void ToggleShadows();
  bool ShadowsEnabled() const { return shadowsEnabled_; }

  void OnFirstFrame() override;

 private:
  void Apply();
  void UpdateToggleText();

  bool shadowsEnabled_ = true;
};

}  // namespace redline
