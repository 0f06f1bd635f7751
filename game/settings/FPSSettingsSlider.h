#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "settings/FPSManager.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline {

// A slider from 10 to 120 that sets a governor's targetMinFPS (rounded half to even). Not
// stored: each scene starts from the governor's own value. Without its slider or governor it
// does nothing.
class FPSSettingsSlider : public Component {
  REDLINE_COMPONENT(FPSSettingsSlider)
 public:
  static void Describe(TypeBuilder<FPSSettingsSlider>& t) {
    t.Field("fpsSlider", &FPSSettingsSlider::fpsSlider)
        .Field("fpsValueText", &FPSSettingsSlider::fpsValueText)
        .Field("fpsManager", &FPSSettingsSlider::fpsManager);
  }

  Ref<Slider> fpsSlider;
  Ref<Label> fpsValueText;  // optional
  Ref<FPSManager> fpsManager;

  void OnFirstFrame() override;

 private:
  void OnSliderChanged(float value);
  void UpdateText(float value);
};

}  // namespace redline
