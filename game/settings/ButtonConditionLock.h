#pragma once

#include <string>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace redline {

// Keeps a button locked until the player has spent requiredTimeInScene seconds of game time
// in unlockSceneName with a ready connection, then unlocks it for good ("ButtonUnlocked",
// shared by every lock). It connects the room client when nothing is connected.
class ButtonConditionLock : public RoomCallbacksComponent {
  REDLINE_COMPONENT(ButtonConditionLock)
 public:
  static void Describe(TypeBuilder<ButtonConditionLock>& t) {
    t.Field("targetButton", &ButtonConditionLock::targetButton)
        .Field("statusImage", &ButtonConditionLock::statusImage)
        .Field("serverErrorSprite", &ButtonConditionLock::serverErrorSprite)
        .Field("timerSprite", &ButtonConditionLock::timerSprite)
        .Field("requiredTimeInScene", &ButtonConditionLock::requiredTimeInScene)
        .Field("unlockSceneName", &ButtonConditionLock::unlockSceneName);
  }

  static constexpr const char* kUnlockKey = "ButtonUnlocked";

  Ref<Button> targetButton;  // unset: the button on this object
  Ref<Image> statusImage;    // optional
  AssetPath serverErrorSprite;
  AssetPath timerSprite;
  float requiredTimeInScene = 10.0f;
  std::string unlockSceneName = "Lobby";

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnMasterReady() override;

 private:
  bool Unlocked() const;
  bool InUnlockScene() const;
  void LockButton(const AssetPath& spriteToShow);
  void UnlockButton();
  void UpdateStatusImage(bool connected, bool hasTime);

  float timer_ = 0.0f;
};

}  // namespace redline
