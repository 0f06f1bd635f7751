/*
 * Holds a button locked until a stored flag says otherwise, and sets that flag itself. The first
 * frame picks the starting look and begins connecting; after that each frame in the unlock scene
 * adds to a timer and checks it together with the connection. The flag in the preferences is the
 * only lasting state, so once it is 1 the per-frame work stops at its first test.
 */
#include "settings/ButtonConditionLock.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/prefs/LocalPreferences.h"
#include "net/views/NetworkSystem.h"

namespace redline {

bool ButtonConditionLock::Unlocked() const { return GetDevice().Preferences().GetInt(kUnlockKey, 0) == 1; }

bool ButtonConditionLock::InUnlockScene() const { return GetDevice().Scenes().ActiveSceneName() == unlockSceneName; }

void ButtonConditionLock::OnFirstFrame() {
  if (!targetButton) targetButton = Ref<Button>::FromRaw(Object().GetComponent<Button>());
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  if (!client.IsConnected()) client.Connect();
  if (Unlocked()) {
    UnlockButton();
    return;
  }
  LockButton(InUnlockScene() ? timerSprite : serverErrorSprite);
}

void ButtonConditionLock::OnFrame() {
  if (Unlocked() || !InUnlockScene()) return;
  // Time adds up whether or not the connection is ready; readiness counts only at the check. With
  // 10 seconds required, 12 seconds offline unlock on the first ready frame.
  timer_ += Time::FrameTime();
  const bool connected = NetworkSystem::Of(GetDevice()).Client().IsConnectedAndReady();
  const bool hasTime = timer_ >= requiredTimeInScene;
  UpdateStatusImage(connected, hasTime);
  if (!connected || !hasTime) return;
  UnlockButton();
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(kUnlockKey, 1);
  prefs.Save();
}

void ButtonConditionLock::UpdateStatusImage(bool connected, bool hasTime) {
  // With both conditions met the picture is left alone, because UnlockButton hides it next.
  if (connected && hasTime) return;
  LockButton(connected ? timerSprite : serverErrorSprite);
}

void ButtonConditionLock::LockButton(const AssetPath& spriteToShow) {
  if (Button* button = targetButton.Get()) button->SetInteractable(false);
  if (Image* image = statusImage.Get()) {
    image->SetEnabled(true);
    image->picture = spriteToShow;
  }
}

void ButtonConditionLock::UnlockButton() {
  if (Button* button = targetButton.Get()) button->SetInteractable(true);
  if (Image* image = statusImage.Get()) image->SetEnabled(false);
}

void ButtonConditionLock::OnMasterReady() {
  if (Image* image = statusImage.Get()) image->picture = timerSprite;
}

}  // namespace redline
