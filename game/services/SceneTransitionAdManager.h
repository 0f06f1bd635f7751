#pragma once

#include <cstdint>
#include <string>

#include "ads/AdInitializationListener.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "services/AdListener.h"
#include "services/AdSettings.h"

namespace redline {

// The run's one ads object: starts the toolkit, keeps the interstitial loaded, counts
// arrivals in "MainMenu" and, from showAdAfterSceneReturns on, tries a show 0.5 s of game time
// after each arrival. A completed show (in any state) starts the count again. A copy created
// while a live manager exists destroys its object at once.
class SceneTransitionAdManager : public Component, public AdInitializationListener, public AdListener {
  REDLINE_COMPONENT(SceneTransitionAdManager)
 public:
  static void Describe(TypeBuilder<SceneTransitionAdManager>& t) {
    t.Field("showAdAfterSceneReturns", &SceneTransitionAdManager::showAdAfterSceneReturns)
        .Invokable("TryShowInterstitialAd", &SceneTransitionAdManager::TryShowInterstitialAd);
  }

  // The device's slot for the instance; never cleared, so read it through Instance().
  struct InstanceSlot {
    Ref<SceneTransitionAdManager> instance;
  };
  // The current device's live manager, or none.
  static SceneTransitionAdManager* Instance();

  int showAdAfterSceneReturns = 2;

  bool IsAdsInitialized() const { return isInitialized_; }
  int SceneReturnCount() const { return sceneReturnCount_; }
  bool InterstitialAdLoaded() const { return interstitialAdLoaded_; }

  void OnCreated() override;
  void OnDestroyed() override;

  void OnInitializationComplete() override;
  void OnInitializationFailed(AdInitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placement) override;
  void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) override;
  void OnAdShowFailure(const std::string& placement, AdShowError error, const std::string& message) override;
  void OnAdShowStart(const std::string& placement) override;
  void OnAdShowClick(const std::string& placement) override;
  void OnAdShowComplete(const std::string& placement, AdShowCompletionState state) override;

 private:
  void LoadInterstitialAd();
  void OnSceneLoaded(const std::string& scene, SceneLoadMode mode);
  void TryShowInterstitialAd();

  int sceneReturnCount_ = 0;
  std::string gameId_ = AdSettings::GameId();
  std::string interstitialAdUnitId_ = AdSettings::kInterstitialPlacement;
  bool interstitialAdLoaded_ = false;
  bool testMode_ = false;  // nothing sets it: the manager never asks for test mode
  bool isInitialized_ = false;
  std::uint64_t sceneLoadedSubscription_ = 0;
};

}  // namespace redline
