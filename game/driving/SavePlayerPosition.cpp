/*
 * Reads the position from the device preferences on the first frame and writes it back on pause
 * and on quit.
 */
#include "driving/SavePlayerPosition.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"

namespace redline {

void SavePlayerPosition::OnFirstFrame() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  // PlayerX stands for all three keys, since Store writes them together; without it the object
  // keeps its present position.
  if (!prefs.HasKey("PlayerX")) return;
  GetTransform().SetPosition({prefs.GetFloat("PlayerX"), prefs.GetFloat("PlayerY"), prefs.GetFloat("PlayerZ")});
}

void SavePlayerPosition::OnPause(bool paused) {
  if (paused) Store();
}

void SavePlayerPosition::OnQuit() { Store(); }

void SavePlayerPosition::Store() {
  LocalPreferences& prefs = GetDevice().Preferences();
  const Vector3 p = GetTransform().Position();
  prefs.SetFloat("PlayerX", p.x);
  prefs.SetFloat("PlayerY", p.y);
  prefs.SetFloat("PlayerZ", p.z);
  prefs.Save();
}

}  // namespace redline
