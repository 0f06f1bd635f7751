#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "services/AdListener.h"
#include "services/AdSettings.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {

// A menu button with a cooldown: a click while idle starts cooldownTime seconds of cooldown;
// a click during it shows the rewarded ad instead, and a completed ad ends the cooldown. What
// the button does for the player comes from its scene listeners, which stay; this adds only
// the cooldown and the ad. It waits for the toolkit that the scene's ads manager starts,
// polling once a second of game time, and is interactable only after its first good load.
class RewardedAdCooldown : public Component, public AdListener {
  REDLINE_COMPONENT(RewardedAdCooldown)
 public:
  static void Describe(TypeBuilder<RewardedAdCooldown>& t) {
    t.Field("adButton", &RewardedAdCooldown::adButton)
        .Field("timerText", &RewardedAdCooldown::timerText)
        .Field("cooldownTime", &RewardedAdCooldown::cooldownTime)
        .Invokable("CheckInitializationAndLoad", &RewardedAdCooldown::CheckInitializationAndLoad);
  }

  Ref<Button> adButton;
  Ref<Label> timerText;
  float cooldownTime = 30.0f;

  // Logs the request and asks the toolkit to load the rewarded placement.
  void LoadAd();

  bool IsCooldown() const { return isCooldown_; }
  float CooldownTimer() const { return cooldownTimer_; }
  bool AdLoaded() const { return adLoaded_; }

  void OnFirstFrame() override;
  void OnFrame() override;

  void OnAdLoaded(const std::string& placement) override;
  void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) override;
  void OnAdShowFailure(const std::string& placement, AdShowError error, const std::string& message) override;
  void OnAdShowStart(const std::string& placement) override;
  void OnAdShowClick(const std::string& placement) override;
  void OnAdShowComplete(const std::string& placement, AdShowCompletionState state) override;

 private:
  void CheckInitializationAndLoad();
  void OnAdButtonClick();
  void StartCooldown();
  void SetLabel(const std::string& text);

  float cooldownTimer_ = 0.0f;
  bool isCooldown_ = false;
  std::string adUnitId_ = AdSettings::kRewardedPlacement;
  bool adLoaded_ = false;
  // Our click listener, replaced at each good load; other code's listeners are not ours to drop.
  std::uint64_t clickHandle_ = 0;
};

}  // namespace redline
