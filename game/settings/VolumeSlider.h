#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline {

// The master volume slider (0 to 1): applies the stored "Volume" (1 when absent) on its first
// frame and keeps each change in the preferences, written with their next save.
class VolumeSlider : public Component {
  REDLINE_COMPONENT(VolumeSlider)
 public:
  static void Describe(TypeBuilder<VolumeSlider>& t) {
    t.Field("volumeSlider", &VolumeSlider::volumeSlider).Field("volumeText", &VolumeSlider::volumeText);
  }

  static constexpr const char* VolumePrefKey = "Volume";

  Ref<Slider> volumeSlider;
  Ref<Label> volumeText;

  void OnFirstFrame() override;

 private:
  void OnVolumeChanged();
  void UpdateVolumeUI(float volume);
};

}  // namespace redline
