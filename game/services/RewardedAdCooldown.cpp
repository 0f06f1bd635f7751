/*
 * Couples a cooldown timer to a rewarded ad. Start-up reaches LoadAd directly or through a
 * repeated delayed call once the toolkit is ready, and the first good load enables the button and
 * attaches the click listener. From then on isCooldown_ and adLoaded_ decide what a click does.
 * OnFrame counts the timer down, and a completed ad can end it early.
 */
#include "services/RewardedAdCooldown.h"

#include "ads/AdToolkit.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Time.h"
#include "core/math/Rounding.h"
#include "core/text/CompositeFormat.h"
#include "services/SceneTransitionAdManager.h"

namespace redline {
namespace {
constexpr float kPollSeconds = 1.0f;
}  // namespace

void RewardedAdCooldown::OnFirstFrame() {
  if (Button* button = adButton.Get()) button->SetInteractable(false);
  SetLabel("Initializing Ads...");
  // Skips the polling delay when the ads manager already has the toolkit running.
  if (SceneTransitionAdManager* manager = SceneTransitionAdManager::Instance(); manager && manager->IsAdsInitialized()) {
    LoadAd();
    return;
  }
  // The method is looked up by this text, so it must match the Invokable name in Describe.
  Invoke("CheckInitializationAndLoad", kPollSeconds);
}

void RewardedAdCooldown::CheckInitializationAndLoad() {
  if (AdToolkit::Of(GetDevice()).IsInitialized()) {
    LoadAd();
    return;
  }
  SetLabel("Waiting for ads...");
  Invoke("CheckInitializationAndLoad", kPollSeconds);
}

void RewardedAdCooldown::LoadAd() {
  Log::Info("Loading Rewarded Ad: " + adUnitId_);
  AdToolkit::Of(GetDevice()).Load(adUnitId_, static_cast<AdLoadListener&>(*this));
}

void RewardedAdCooldown::OnFrame() {
  if (!isCooldown_) return;
  cooldownTimer_ -= Time::FrameTime();
  // Rounded up, so 0.2 seconds left still reads "Wait 1s"; once the timer reaches zero or less,
  // the text is replaced within the same frame.
  SetLabel(Format(GetDevice().CurrentCulture(), "Wait {0}s", MathUtil::CeilToInt(cooldownTimer_)));
  if (cooldownTimer_ <= 0.0f) {
    isCooldown_ = false;
    SetLabel("Click to use");
  }
}

void RewardedAdCooldown::OnAdButtonClick() {
  if (isCooldown_ && adLoaded_) {
    Log::Info("Cooldown active, showing ad instead.");
    AdToolkit::Of(GetDevice()).Show(adUnitId_, static_cast<AdShowListener&>(*this));
  } else if (isCooldown_) {
    Log::Info("Ad not loaded yet, cannot show ad during cooldown.");
    SetLabel("Loading Ad...");
    LoadAd();
  } else {
    Log::Info("Button clicked, starting cooldown without showing ad.");
    StartCooldown();
  }
}

void RewardedAdCooldown::StartCooldown() {
  isCooldown_ = true;
  // Copies the setting, so a change to cooldownTime takes effect from the next cooldown.
  cooldownTimer_ = cooldownTime;
  if (Button* button = adButton.Get()) button->SetInteractable(true);
}

void RewardedAdCooldown::SetLabel(const std::string& text) {
  if (Label* label = timerText.Get()) label->SetText(text);
}

void RewardedAdCooldown::OnAdLoaded(const std::string& placement) {
  if (placement != adUnitId_) return;
  Log::Info("Rewarded ad successfully loaded: " + placement);
  adLoaded_ = true;
  SetLabel("Click to use");
  Button* button = adButton.Get();
  if (!button) return;
  button->SetInteractable(true);
  // Each finished show loads another ad and leads back here. Without this removal, one idle click
  // after the second load would run OnAdButtonClick twice: the first call would start the cooldown
  // and the second would show the ad at once. A handle of 0 means no listener has been added yet.
  if (clickHandle_ != 0) button->onClick.RemoveListener(clickHandle_);
  clickHandle_ = button->onClick.AddListener(*this, [this] { OnAdButtonClick(); });
}

void RewardedAdCooldown::OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) {
  if (placement != adUnitId_) return;
  Log::Error(Format(GetDevice().CurrentCulture(), "Error loading Rewarded Ad Unit {0}: {1} - {2}", placement,
                    AdResultName(error), message));
  // A button enabled by an earlier load stays enabled, and with this flag cleared a click during
  // the cooldown requests a new load instead of a show.
  adLoaded_ = false;
  SetLabel("Failed to load");
}

void RewardedAdCooldown::OnAdShowFailure(const std::string& placement, AdShowError error, const std::string& message) {
  if (placement != adUnitId_) return;
  Log::Error(Format(GetDevice().CurrentCulture(), "Error showing Rewarded Ad Unit {0}: {1} - {2}", placement,
                    AdResultName(error), message));
  SetLabel("Ad failed to show");
}

void RewardedAdCooldown::OnAdShowStart(const std::string& placement) {
  if (placement != adUnitId_) return;
  Log::Info("Rewarded ad started");
}

void RewardedAdCooldown::OnAdShowClick(const std::string&) {}

void RewardedAdCooldown::OnAdShowComplete(const std::string& placement, AdShowCompletionState state) {
  if (placement != adUnitId_) return;
  if (state == AdShowCompletionState::Completed) {
    Log::Info("Rewarded ad watched — skipping cooldown instantly!");
    // With the flag cleared, OnFrame stops counting and the next click starts a new cooldown.
    isCooldown_ = false;
    cooldownTimer_ = 0.0f;
    SetLabel("Click to use");
  } else {
    Log::Info("Rewarded ad not completed — cooldown continues.");
  }
  // Requests the next ad whether or not this one was watched to the end.
  LoadAd();
}

}  // namespace redline
