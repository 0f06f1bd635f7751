/*
 * Runs a shop screen that pages through the hub's car list, one car at a time, and lets the player
 * buy it, select it or rent it by watching ads. Enabling starts a routine that waits for the hub
 * and its readiness before the buttons are hooked; disabling takes all of that down again. Button
 * handlers change the hub or currentIndex and then redraw through UpdateUI, which reads the state
 * afresh from the hub. Ad results arrive later through the listener callbacks, which count
 * completed ads in the local preferences.
 */
#include "garage/CarShopUI.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "ads/AdToolkit.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"

namespace redline {

namespace {
// Indexes clickHandles_, and must keep the order of the buttons array in UnhookButtons, whose loop
// runs from kBuy to kPrev.
enum ClickSlot { kBuy, kSelect, kNext, kPrev };
}  // namespace

void CarShopUI::Describe(TypeBuilder<CarShopUI>& t) {
  t.Field("carNameText", &CarShopUI::carNameText)
      .Field("priceText", &CarShopUI::priceText)
      .Field("coinsText", &CarShopUI::coinsText)
      .Field("detailText", &CarShopUI::detailText)
      .Field("carImageUI", &CarShopUI::carImageUI)
      .Field("buyButton", &CarShopUI::buyButton)
      .Field("selectButton", &CarShopUI::selectButton)
      .Field("nextButton", &CarShopUI::nextButton)
      .Field("prevButton", &CarShopUI::prevButton)
      .Field("displayAnchor", &CarShopUI::displayAnchor)
      .Field("rotationSpeed", &CarShopUI::rotationSpeed)
      .Field("rewardedAdPlacement", &CarShopUI::rewardedAdPlacement)
      .Method("UpdateUI", &CarShopUI::UpdateUI);
}

// --- lifecycle -------------------------------------------------------------------------------

void CarShopUI::OnEnabled() {
  // A routine is stopped only with its object, so one left from an earlier enable must not
  // run on beside the new one.
  waitRoutine_.Stop();
  waitRoutine_ = StartRoutine(WaitForManagerAndSetup());
}

// Undoes the set-up at whatever stage it has reached: waiting for the hub, waiting for OnReady, or
// finished. Clearing isSetup lets the next enable set up again. adTargetCar is kept, so an ad
// still running can be counted for its car.
void CarShopUI::OnDisabled() {
  waitRoutine_.Stop();
  UnsubscribeFromHub();
  DestroyShowroomCar();
  UnhookButtons();
  isSetup = false;
}

void CarShopUI::OnFrame() {
  if (SceneObject* shown = currentDisplayCar.Get())
    shown->GetTransform().RotateWorld(Vector3(0.0f, rotationSpeed * Time::FrameTime(), 0.0f));
}

Routine CarShopUI::WaitForManagerAndSetup() {
  // Scaled time: at a time scale of 0 the shop waits for as long as that lasts.
  float waited = 0.0f;
  while (!CarManager::Instance() && waited < kHubWaitSeconds) {
    waited += Time::FrameTime();
    co_await NextFrame{};
  }
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error("[CarShopUI] CarManager instance not found.");
    co_return;
  }
  // The test comes first because OnReady never calls a late subscriber. Nothing is awaited between
  // the test and the subscription, so the event cannot slip in between them.
  if (hub->IsReady()) {
    SetupUI();
  } else {
    CarManager::OnReady().Unsubscribe(readySubscription_);
    readySubscription_ = CarManager::OnReady().Subscribe(*this, [this] { OnManagerReady(); });
  }
}

void CarShopUI::OnManagerReady() {
  CarManager::OnReady().Unsubscribe(readySubscription_);
  readySubscription_ = 0;
  SetupUI();
}

// Reached from the routine or from OnManagerReady; the isSetup test makes a repeated call
// harmless.
void CarShopUI::SetupUI() {
  CarManager* hub = CarManager::Instance();
  if (isSetup || !hub) return;
  CarManager::OnCoinsChanged().Unsubscribe(coinsSubscription_);
  coinsSubscription_ = CarManager::OnCoinsChanged().Subscribe(*this, [this](std::int32_t coins) { UpdateCoinsUI(coins); });
  HookButtons();
  // Opens on the selected car, or on the first slot when nothing listed is selected.
  currentIndex = hub->GetSelectedCarIndex();
  UpdateUI();
  isSetup = true;
}

void CarShopUI::UnsubscribeFromHub() {
  CarManager::OnReady().Unsubscribe(readySubscription_);
  CarManager::OnCoinsChanged().Unsubscribe(coinsSubscription_);
  readySubscription_ = 0;
  coinsSubscription_ = 0;
}

// --- buttons ---------------------------------------------------------------------------------

void CarShopUI::HookButtons() {
  // Only the listeners this shop added go: other components may listen on the same buttons.
  const auto hook = [this](Button& button, ClickSlot slot, std::function<void()> handler) {
    // Dropping the slot's previous handle first keeps one press from running the handler twice
    // after a repeated hook.
    button.onClick.RemoveListener(clickHandles_[slot]);
    clickHandles_[slot] = button.onClick.AddListener(*this, std::move(handler));
  };
  // All four buttons must be assigned by now, whereas UnhookButtons copes with one that has gone.
  hook(*buyButton, kBuy, [this] { BuyShownCar(); });
  hook(*selectButton, kSelect, [this] { SelectCar(); });
  hook(*nextButton, kNext, [this] { ChangeCar(+1); });
  hook(*prevButton, kPrev, [this] { ChangeCar(-1); });
}

void CarShopUI::UnhookButtons() {
  const Ref<Button>* buttons[] = {&buyButton, &selectButton, &nextButton, &prevButton};
  for (int slot = kBuy; slot <= kPrev; ++slot) {
    if (Button* button = buttons[slot]->Get()) button->onClick.RemoveListener(clickHandles_[slot]);
    clickHandles_[slot] = 0;
  }
}

// A non-empty result also proves that the hub exists, which SelectCar and BuyShownCar rely on.
AssetRef<CarData> CarShopUI::ShownCar() const {
  CarManager* hub = CarManager::Instance();
  if (!hub || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= hub->allCars.size()) return {};
  return hub->allCars[static_cast<std::size_t>(currentIndex)];
}

void CarShopUI::SelectCar() {
  const AssetRef<CarData> car = ShownCar();
  if (!car) return;
  // A rental can run out while its car is on screen. The hub then ignores the selection, and the
  // redraw brings the buy button back.
  CarManager::Instance()->SelectCar(car);
  UpdateUI();
}

// Wraps at both ends: with 5 slots, +1 from index 4 gives 5 and so 0, and -1 from index 0 gives 4.
void CarShopUI::ChangeCar(std::int32_t direction) {
  CarManager* hub = CarManager::Instance();
  if (!hub || hub->allCars.empty()) return;
  const auto count = static_cast<std::int32_t>(hub->allCars.size());
  std::int32_t next = currentIndex + direction;
  if (next < 0) {
    next = count - 1;
  } else if (next >= count) {
    next = 0;
  }
  currentIndex = next;
  UpdateUI();
}

void CarShopUI::BuyShownCar() {
  const AssetRef<CarData> car = ShownCar();
  CarManager* hub = CarManager::Instance();
  if (!car || hub->IsCarUnlocked(car)) return;
  // Too few coins turn the press into an ad request; a balance equal to the price still buys. The
  // car is remembered because the player may page on before the ad ends.
  if (hub->Coins() < car->price) {
    adTargetCar = car;
    AdToolkit::Of(GetDevice())
        .LoadKeepingListener(rewardedAdPlacement, std::static_pointer_cast<CarShopUI>(shared_from_this()));
    return;
  }
  hub->BuyCar(car);  // not selected: the select button, now shown, does that
  UpdateUI();
}

// --- drawing ---------------------------------------------------------------------------------

void CarShopUI::UpdateUI() {
  CarManager* hub = CarManager::Instance();
  if (!hub || hub->allCars.empty()) return;
  // The list is not empty here, so the upper bound is at least 0.
  currentIndex = std::clamp(currentIndex, 0, static_cast<std::int32_t>(hub->allCars.size()) - 1);
  const AssetRef<CarData> car = hub->allCars[static_cast<std::size_t>(currentIndex)];
  if (!car) return;

  carNameText->SetText(car->carName);
  carImageUI->picture = car->carImage;
  coinsText->SetText("Coins: " + std::to_string(hub->Coins()));
  // Asked once, so that the price line, the detail line and the two buttons agree within one
  // redraw.
  const bool usable = hub->IsCarUnlocked(car);  // may drop a run-out rental, with a save
  if (usable) {
    priceText->SetText("Unlocked");
  } else if (hub->Coins() < car->price) {
    // The 2 is fixed text while the detail line counts from kAdsPerRental, so the two have to be
    // changed together.
    priceText->SetText("Not enough coins! Watch 2 ads to unlock");
  } else {
    priceText->SetText("Price: " + std::to_string(car->price));
  }
  // The detail label is optional. Its line stays empty for a usable car that is not selected and
  // for a locked one the player can afford.
  if (Label* detail = detailText.Get()) {
    std::string line;
    if (usable) {
      const AssetRef<CarData> selected = hub->GetSelectedCar();
      if (selected && selected->carName == car->carName) line = "Selected";
    } else if (hub->Coins() < car->price) {
      Device& device = GetDevice();
      const std::int32_t watched = device.Preferences().GetInt(kAdsWatchedKeyPrefix + car->carName, 0);
      line = watched > 0 ? Format(device.CurrentCulture(), "Watch {0} more ads to unlock {1}.", kAdsPerRental - watched,
                                  car->carName)
                         : "Price: " + std::to_string(car->price);
    }
    detail->SetText(line);
  }
  buyButton->Object().SetActive(!usable);
  selectButton->Object().SetActive(usable);
  // Each redraw builds the model anew, so its turn starts over even when the car is the same.
  SpawnShowroomCar(car);
}

// Touches the balance text only, so a coin change does not rebuild the model.
void CarShopUI::UpdateCoinsUI(std::int32_t coins) { coinsText->SetText("Coins: " + std::to_string(coins)); }

void CarShopUI::SpawnShowroomCar(const AssetRef<CarData>& car) {
  DestroyShowroomCar();
  SceneObject* anchor = displayAnchor.Get();
  // The old model is already gone at this point, so a car without a showroom prefab leaves the
  // stand empty.
  if (!anchor || !car || car->showroomPrefab.empty()) return;
  const Transform& stand = anchor->GetTransform();
  SceneObject& model = Objects::Instantiate(car->showroomPrefab, stand.Position(), stand.Rotation(), anchor);
  model.GetTransform().SetLocalPosition(Vector3::Zero());
  model.GetTransform().SetLocalRotation(Quaternion::Identity());
  currentDisplayCar = model.Handle();
}

void CarShopUI::DestroyShowroomCar() {
  if (SceneObject* shown = currentDisplayCar.Get()) Objects::Destroy(*shown);
  currentDisplayCar.Reset();
}

// --- ads -------------------------------------------------------------------------------------

void CarShopUI::OnAdLoaded(const std::string& placement) {
  // The middle of a chain: BuyShownCar asks for the load, this shows the ad, and OnAdShowComplete
  // counts it.
  AdToolkit::Current().ShowKeepingListener(placement, std::static_pointer_cast<CarShopUI>(shared_from_this()));
}

// A failure to load or show leaves the watched count as it was; the next press sets adTargetCar
// again.
void CarShopUI::OnAdFailedToLoad(const std::string&, AdLoadError, const std::string& message) {
  Log::Error("Ad failed to load: " + message);
}

void CarShopUI::OnAdShowFailure(const std::string&, AdShowError, const std::string& message) {
  Log::Error("Ad failed to show: " + message);
}

void CarShopUI::OnAdShowStart(const std::string&) {}

void CarShopUI::OnAdShowClick(const std::string&) {}

void CarShopUI::OnAdShowComplete(const std::string&, AdShowCompletionState state) {
  // Taking the target out means a second completion call counts nothing. An ad that was not
  // watched to the end clears it too, without counting.
  const AssetRef<CarData> car = std::exchange(adTargetCar, {});
  if (!car || state != AdShowCompletionState::Completed) return;

  Device& device = Device::Current();
  LocalPreferences& prefs = device.Preferences();
  const std::string key = kAdsWatchedKeyPrefix + car->carName;
  const std::int32_t watched = MathUtil::SaturatingAdd(prefs.GetInt(key, 0), 1);
  // With kAdsPerRental at 2, the first ad stores 1 and returns; the second makes 2, which is not
  // stored but goes on to the rental.
  if (watched < kAdsPerRental) {
    prefs.SetInt(key, watched);
    Log::Info(Format(device.CurrentCulture(), "Watch {0} more ads to unlock {1}.", kAdsPerRental - watched, car->carName));
    if (isSetup) UpdateUI();
    return;
  }
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error(CarManager::MissingHubError);  // the count stays: the rental is still owed
    return;
  }
  // The counter goes before the rental's save flushes the store, so a kill between the two
  // cannot leave a count behind that would rent the car again after a single ad.
  prefs.DeleteKey(key);
  hub->UnlockCarViaAds(car);
  // A shop that was disabled or destroyed meanwhile has nothing on screen to redraw.
  if (isSetup) UpdateUI();
  Log::Info(car->carName + " unlocked via ads!");
}

}  // namespace redline
