/*
 * Keeps one live ads manager per device across scene loads and shows an interstitial after enough
 * loads of the main menu. The first instance starts the toolkit, or uses one already running, then
 * requests an ad and listens for scene loads. Each main menu load raises a count, and from the
 * threshold on a delayed call tries to show the ad. A completed show resets the count and requests
 * the next ad.
 */
#include "services/SceneTransitionAdManager.h"

#include "ads/AdToolkit.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/text/CompositeFormat.h"

namespace redline {
namespace {
constexpr const char* kMainMenu = "MainMenu";
constexpr float kShowDelaySeconds = 0.5f;
}  // namespace

// The instance lives in a slot of the device, not in a static variable, so each device has its
// own. The result can be null, and callers must test it.
SceneTransitionAdManager* SceneTransitionAdManager::Instance() {
  return Device::Current().Slot<InstanceSlot>().instance.Get();
}

void SceneTransitionAdManager::OnCreated() {
  Ref<SceneTransitionAdManager>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // One whose object is on its way out this frame no longer counts as live.
  if (SceneTransitionAdManager* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    // Returning here keeps a duplicate from starting the toolkit or subscribing, so one menu load
    // is not counted by two managers.
    Objects::Destroy(Object());
    return;
  }
  instance = Self<SceneTransitionAdManager>();
  // The count and the loaded ad must outlast the scene that created this object, since returns to
  // the menu are counted over several scene loads.
  Objects::KeepAcrossLoads(Object());

  AdToolkit& ads = AdToolkit::Of(GetDevice());
  if (ads.IsInitialized()) {
    isInitialized_ = true;
    LoadInterstitialAd();
  } else {
    // The first ad is not requested here but in OnInitializationComplete, once the toolkit reports
    // that it is ready.
    ads.Initialize(gameId_, testMode_, static_cast<AdInitializationListener&>(*this));
  }
  sceneLoadedSubscription_ = GetDevice().Scenes().SceneLoaded().Subscribe(
      *this, [this](const std::string& scene, SceneLoadMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneTransitionAdManager::OnDestroyed() {
  GetDevice().Scenes().SceneLoaded().Unsubscribe(sceneLoadedSubscription_);
}

void SceneTransitionAdManager::LoadInterstitialAd() {
  Log::Info("Loading Interstitial Ad: " + interstitialAdUnitId_);
  AdToolkit::Of(GetDevice()).Load(interstitialAdUnitId_, static_cast<AdLoadListener&>(*this));
}

void SceneTransitionAdManager::OnSceneLoaded(const std::string& scene, SceneLoadMode) {
  // The load mode is ignored: each load of the main menu counts, whichever way it was loaded.
  if (scene != kMainMenu) return;
  ++sceneReturnCount_;
  Log::Info(Format(GetDevice().CurrentCulture(), "Returned to MainMenu. Count: {0}", sceneReturnCount_));
  // Tests for "at least", not "equal", because a try that finds no ad leaves the count standing.
  // With a threshold of 3, a third return without a loaded ad is followed by another try at the
  // fourth.
  if (sceneReturnCount_ >= showAdAfterSceneReturns) Invoke("TryShowInterstitialAd", kShowDelaySeconds);
}

void SceneTransitionAdManager::TryShowInterstitialAd() {
  if (!interstitialAdLoaded_) {
    Log::Info("Interstitial ad not loaded yet");
    return;
  }
  Log::Info("Showing interstitial ad");
  AdToolkit::Of(GetDevice()).Show(interstitialAdUnitId_, static_cast<AdShowListener&>(*this));
}

void SceneTransitionAdManager::OnInitializationComplete() {
  Log::Info("Zorvane Ads Initialization complete (SceneTransitionAdManager)");
  isInitialized_ = true;
  LoadInterstitialAd();
}

void SceneTransitionAdManager::OnInitializationFailed(AdInitializationError error, const std::string& message) {
  Log::Error(Format(GetDevice().CurrentCulture(), "Zorvane Ads Initialization Failed: {0} - {1}", AdResultName(error),
                    message));
  isInitialized_ = false;
}

void SceneTransitionAdManager::OnAdLoaded(const std::string& placement) {
  if (placement != interstitialAdUnitId_) return;
  interstitialAdLoaded_ = true;
  Log::Info("Interstitial ad loaded");
}

void SceneTransitionAdManager::OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                                                const std::string& message) {
  Log::Error(Format(GetDevice().CurrentCulture(), "Error loading Ad {0}: {1} - {2}", placement, AdResultName(error),
                    message));
  // Failures are logged for whichever placement is reported, but only this manager's own placement
  // changes the flag.
  if (placement == interstitialAdUnitId_) interstitialAdLoaded_ = false;
}

void SceneTransitionAdManager::OnAdShowFailure(const std::string& placement, AdShowError error,
                                               const std::string& message) {
  Log::Error(Format(GetDevice().CurrentCulture(), "Error showing Ad {0}: {1} - {2}", placement, AdResultName(error),
                    message));
  // The count is kept after a failed show, so the next return to the menu tries again, with the ad
  // requested here if it has loaded by then.
  if (placement == interstitialAdUnitId_) LoadInterstitialAd();
}

void SceneTransitionAdManager::OnAdShowStart(const std::string& placement) { Log::Info("Ad showing: " + placement); }

void SceneTransitionAdManager::OnAdShowClick(const std::string&) {}

void SceneTransitionAdManager::OnAdShowComplete(const std::string& placement, AdShowCompletionState state) {
  Log::Info(Format(GetDevice().CurrentCulture(), "Ad completed: {0} with state: {1}", placement, AdResultName(state)));
  if (placement != interstitialAdUnitId_) return;
  // The state is only logged, so an ad that was not watched to the end also starts the count
  // afresh.
  sceneReturnCount_ = 0;
  LoadInterstitialAd();
}

}  // namespace redline
