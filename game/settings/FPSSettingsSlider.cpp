/*
 * Links a slider to the frame-rate target of an FPSManager: the manager's value sets the slider
 * once, then each move writes back to the manager and refreshes the label.
 */
#include "settings/FPSSettingsSlider.h"

#include <string>

#include "core/math/Rounding.h"

namespace redline {

void FPSSettingsSlider::OnFirstFrame() {
  Slider* slider = fpsSlider.Get();
  FPSManager* manager = fpsManager.Get();
  if (!slider || !manager) return;
  slider->SetMinValue(10.0f);
  slider->SetMaxValue(120.0f);
  slider->SetValueWithoutNotify(static_cast<float>(manager->targetMinFPS));
  slider->onValueChanged.AddListener(*this, [this](float value) { OnSliderChanged(value); });
  UpdateText(slider->Value());
}

void FPSSettingsSlider::OnSliderChanged(float value) {
  // Half to even turns 42.5 into 42 and 43.5 into 44; the label rounds likewise, so both agree.
  if (FPSManager* manager = fpsManager.Get()) manager->targetMinFPS = MathUtil::RoundHalfEvenToInt(value);
  UpdateText(value);
}

void FPSSettingsSlider::UpdateText(float value) {
  if (Label* text = fpsValueText.Get()) text->SetText("Min FPS: " + std::to_string(MathUtil::RoundHalfEvenToInt(value)));
}

}  // namespace redline
