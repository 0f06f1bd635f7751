#pragma once

#include <cstdint>
#include <string>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "garage/CarData.h"
#include "services/AdListener.h"
#include "services/AdSettings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace redline {

class CarManager;

// The garage carousel over the hub's car list: one car at a time with its name, picture, price
// or state and the balance, its showroom model spinning on displayAnchor, and buttons to step
// through the cars (wrapping both ways), buy the shown car, select it, or, when the coins fall
// short, watch rewarded ads: two completed ads for a car ("AdsWatched_" + carName, a local int
// that persists across launches) rent it for 30 minutes.
//
// On enable it waits up to 3 s of game time for a hub, then for the hub's OnReady, and sets up
// (inside the enable call when the hub is ready). On disable it lets go of the hub's events,
// the model and its own click listeners; other listeners on the buttons are left alone.
//
// Ad answers are taken with the toolkit keeping this component until its last answer, so an
// ad that completes after the shop was disabled or destroyed is still counted and rents the
// car; only the redraw is skipped then. Those answers therefore reach the device through
// Device::Current(), never through this component's object, which may be gone.
class CarShopUI : public Component, public AdListener {
  REDLINE_COMPONENT(CarShopUI)

 public:
  static void Describe(TypeBuilder<CarShopUI>& t);

  static constexpr const char* kAdsWatchedKeyPrefix = "AdsWatched_";
  static constexpr std::int32_t kAdsPerRental = 2;
  static constexpr float kHubWaitSeconds = 3.0f;

  // Editor data.
  Ref<Label> carNameText;
  Ref<Label> priceText;
  Ref<Label> coinsText;
  // Optional: what the price line leaves out. A locked car's price while the coins fall short,
  // the ads still to watch once one was, and "Selected" on the car that is.
  Ref<Label> detailText;
  Ref<Image> carImageUI;
  Ref<Button> buyButton;
  Ref<Button> selectButton;
  Ref<Button> nextButton;
  Ref<Button> prevButton;
  Ref<SceneObject> displayAnchor;
  float rotationSpeed = 30.0f;  // degrees per second about world up
  std::string rewardedAdPlacement = AdSettings::kRewardedPlacement;

  // Redraws the shown car; nothing without a hub or cars, and an empty slot keeps the screen.
  void UpdateUI();

  // For tests and tools.
  std::int32_t CurrentIndex() const { return currentIndex; }
  bool IsSetup() const { return isSetup; }
  SceneObject* CurrentDisplayCar() const { return currentDisplayCar.Get(); }
  const AssetRef<CarData>& AdTargetCar() const { return adTargetCar; }

  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

  // AdListener.
  void OnAdLoaded(const std::string& placement) override;
  void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) override;
  void OnAdShowFailure(const std::string& placement, AdShowError error, const std::string& message) override;
  void OnAdShowStart(const std::string& placement) override;
  void OnAdShowClick(const std::string& placement) override;
  void OnAdShowComplete(const std::string& placement, AdShowCompletionState state) override;

 private:
  Routine WaitForManagerAndSetup();
  void OnManagerReady();
  void SetupUI();
  void HookButtons();
  void UnhookButtons();
  void SpawnShowroomCar(const AssetRef<CarData>& car);
  void DestroyShowroomCar();
  void UpdateCoinsUI(std::int32_t coins);
  void SelectCar();
  void ChangeCar(std::int32_t direction);
  void BuyShownCar();
  void UnsubscribeFromHub();
  // The car at currentIndex; none for an empty slot or an index outside the list.
  AssetRef<CarData> ShownCar() const;

  Ref<SceneObject> currentDisplayCar;
  AssetRef<CarData> adTargetCar;
  std::int32_t currentIndex = 0;
  bool isSetup = false;

  RoutineHandle waitRoutine_;
  std::uint64_t readySubscription_ = 0;
  std::uint64_t coinsSubscription_ = 0;
  // The click listeners this shop added, by button: buy, select, next, previous.
  std::uint64_t clickHandles_[4] = {};
};

}  // namespace redline
