/*
 * Keeps one flag in step with the stored preference, the engine's shadow quality and the label.
 * The first frame loads the flag and pushes it out; each flip changes it first, as applying,
 * storing and labelling all read it.
 */
#include "settings/ShadowToggle.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "render/QualitySettings.h"

namespace redline {

void ShadowToggle::OnFirstFrame() {
  // Only a stored 1 means on; any other number counts as off.
  shadowsEnabled_ = GetDevice().Preferences().GetInt(ShadowsPrefKey, 1) == 1;
  Apply();
  UpdateToggleText();
  if (Button* button = toggleButton.Get()) button->onClick.AddListener(*this, [this] { ToggleShadows(); });
}

void ShadowToggle::ToggleShadows() {
  shadowsEnabled_ = !shadowsEnabled_;
  Apply();
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(ShadowsPrefKey, shadowsEnabled_ ? 1 : 0);
  prefs.Save();
  UpdateToggleText();
  Log::Info(std::string("Shadows are now ") + (shadowsEnabled_ ? "enabled" : "disabled"));
}

void ShadowToggle::Apply() {
  QualitySettings::Current().SetShadows(shadowsEnabled_ ? ShadowQuality::All : ShadowQuality::Off);
}

void ShadowToggle::UpdateToggleText() {
  if (Label* text = toggleText.Get()) text->SetText(shadowsEnabled_ ? "Shadows: ON" : "Shadows: OFF");
}

}  // namespace redline
