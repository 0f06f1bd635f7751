/*
 * Passes one volume value between the preferences, the slider, the mixer and the label: from the
 * preferences at start, from the slider on each change.
 */
#include "settings/VolumeSlider.h"

#include "audio/AudioMixer.h"
#include "core/Device.h"
#include "core/math/Rounding.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

void VolumeSlider::OnFirstFrame() {
  const float volume = GetDevice().Preferences().GetFloat(VolumePrefKey, 1.0f);
  // Set silently, and the listener is added last, so loading the volume does not store it again.
  if (Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(volume);
  AudioMixer::Of(GetDevice()).SetMasterVolume(volume);
  UpdateVolumeUI(volume);
  if (Slider* slider = volumeSlider.Get()) slider->onValueChanged.AddListener(*this, [this](float) { OnVolumeChanged(); });
}

void VolumeSlider::OnVolumeChanged() {
  const float volume = volumeSlider->Value();
  AudioMixer::Of(GetDevice()).SetMasterVolume(volume);
  UpdateVolumeUI(volume);
  GetDevice().Preferences().SetFloat(VolumePrefKey, volume);
}

void VolumeSlider::UpdateVolumeUI(float volume) {
  // A volume of 0.333 becomes 33.3 and shows as "Volume: 33%".
  if (Label* text = volumeText.Get())
    text->SetText("Volume: " + std::to_string(MathUtil::RoundHalfEvenToInt(volume * 100.0f)) + "%");
}

}  // namespace redline
