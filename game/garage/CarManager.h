#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Routine.h"
#include "core/StaticEvent.h"
#include "core/Task.h"
#include "garage/CarData.h"
#include "online/services/PlayerServices.h"

namespace redline {

class LocalPreferences;

// The economy hub, one per run (kept across scene loads; a later copy destroys its object at
// creation): the car list, the coin balance, the cars unlocked for good, 30-minute rentals
// (name -> OLE date, UTC), the selection, a stored bonus and a per-launch coin multiplier.
//
// Start-up, on its first frame: a returning player's cached session is given a few seconds to
// resume (a first run waits for no sign-in), the cloud copy is loaded (awaited; a refusal at
// once lets start-up finish inside that first frame), then the local preferences are read over
// it (a key the local store holds wins; an absent one keeps the cloud's value), the car list is checked,
// the default car is granted on the very first run, and the default car is selected when
// nothing is. Only that fallback selection saves; a launch that finds a selection does not.
// Then the hub is ready, the changes asked for before that are replayed in order, and OnReady
// and OnCoinsChanged are raised.
//
// Every change runs the save path: all five values to the local store, a flush, OnCoinsChanged,
// then a cloud write nobody waits for. One cloud write is in flight at a time; changes made
// meanwhile are sent, latest values only, when it ends. Coin sums saturate at the int32 range.
//
// The collection belongs to one player at a time: the cached session's (whose store this is),
// or the one signed in at start-up. When another player signs in (an account on a second
// device, a first run's new anonymous player), no cloud write reaches them until their cloud
// copy has been loaded and taken over this device's values (the local store is rewritten from
// it); changes made meanwhile wait, as during start-up. A sign-up that attaches the anonymous
// player keeps the same player, so nothing is reloaded.
//
// The cloud copy's numbers are invariant texts, whatever the device culture; the local store
// keeps the culture's texts.
class CarManager : public Component {
  REDLINE_COMPONENT(CarManager)

 public:
  static void Describe(TypeBuilder<CarManager>& t);

  static constexpr const char* CoinsKey = "Coins";
  static constexpr const char* UnlockedKey = "UnlockedCars";
  static constexpr const char* SelectedKey = "SelectedCar";
  static constexpr const char* CoinBonusKey = "CoinBonusPercent";
  static constexpr const char* FirstTimeKey = "IsFirstTime";
  static constexpr const char* AdUnlockKey = "AdUnlockedCars";
  // The error line of a reward that finds no hub to pay it.
  static constexpr const char* MissingHubError = "🚨 CarManager.Instance is NULL! Make sure CarManager is in the scene.";

  // The registered hub of the current device, or none.
  static CarManager* Instance();
  // Raised once, when start-up has ended; a later subscriber is never called, so test IsReady.
  static StaticEvent<>& OnReady();
  // Raised with the balance by every save, a successful cloud load, the end of start-up and
  // the reset command.
  static StaticEvent<std::int32_t>& OnCoinsChanged();

  // Editor data.
  std::vector<AssetRef<CarData>> allCars;  // shop order; empty slots are skipped
  AssetRef<CarData> defaultCar;            // none: the first slot of allCars
  float coinMultiplier = 1.0f;             // never saved: every launch starts here
  float coinMultiplierStep = 0.2f;
  float coinMultiplierMax = 5.0f;

  std::int32_t Coins() const { return coins; }
  bool IsReady() const { return isReady; }
  float CoinBonusPercent() const { return coinBonusPercent; }
  const std::set<std::string>& UnlockedCarNames() const { return unlockedCarNames; }
  const std::map<std::string, double>& AdUnlockedCars() const { return adUnlockedCars; }

  // Changes. Before the hub is ready they are queued and run, in order, at the end of
  // start-up; a refused change does nothing and logs nothing.
  // Adds amount x multiplier (rounded half to even) and grows the multiplier; amount <= 0 is refused.
  void AddCoins(std::int32_t amount);
  // As AddCoins, without growing the multiplier.
  void AddCoinsFromQuest(std::int32_t amount);
  // A claim's record (its preference values), written in the same flush as the coins it pays,
  // so a claim is never stored as made without its coins. It must hold values, not components:
  // it may run after the claiming component has gone, when start-up ends.
  using ClaimRecord = std::function<void(LocalPreferences&)>;
  // AddCoins / AddCoinsFromQuest that store the record with the coins; an amount of 0 or less
  // pays nothing and still stores the record.
  void ClaimCoins(std::int32_t amount, ClaimRecord record);
  void ClaimQuestCoins(std::int32_t amount, ClaimRecord record);
  void IncreaseCoinBonus(float step, float max);
  void UnlockCar(const AssetRef<CarData>& car);
  // Takes the price and unlocks the car for good (two saves); false when the car is usable
  // already, the balance is short, or the hub is not ready yet. Does not select it.
  bool BuyCar(const AssetRef<CarData>& car);
  // A 30-minute rental; refused while the car is usable.
  void UnlockCarViaAds(const AssetRef<CarData>& car);
  // Unlocked for good, or rented until now at the latest (the end itself counts). A rental
  // found run out is dropped, with a save; before the hub is ready nothing is dropped.
  bool IsCarUnlocked(const AssetRef<CarData>& car);
  // Selects a usable car; a locked one is ignored.
  void SelectCar(const AssetRef<CarData>& car);
  // The selection, not re-tested for being usable; none when nothing is selected.
  AssetRef<CarData> GetSelectedCar() const { return selectedCar; }
  // The first slot holding the selected definition; 0 when none is selected or it is not listed.
  std::int32_t GetSelectedCarIndex() const;

  // Developer commands.
  // Deletes the six local keys, resets balance (to 100), unlocks, rentals and selection (the
  // default car, not unlocked) and writes only the cloud copy.
  void ResetSaveData();
  void ValidateAllCars();
  void DevUnlockAllCars();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Task<void> SignInForCloud();
  Routine StartUp();
  Task<void> LoadCloudData();
  // Hands the collection to a newly signed-in player once their cloud copy is taken over it.
  Task<void> SwitchToPlayer(std::string player);
  // Whether a cloud write now would reach the collection's own player (or nobody, and fail).
  bool CloudIsOurs() const;
  // Another player is signed in than the one the collection belongs to.
  bool SwitchDue() const;
  // Takes the cloud entries in order; the failure text at the first that does not convert.
  std::optional<std::string> ApplyCloudEntries(const CloudTexts& entries);
  void Initialize();
  void SelectFallbackIfNone();
  void ReplayDeferredChanges();
  void LoadData();
  void SaveData();
  void SaveToCloud();
  Task<void> CloudSaveLoop();
  CloudEntries CloudSnapshot() const;

  // Queues the change while start-up runs; true when it was queued.
  bool Deferred(std::function<void()> change);
  void AddMultiplied(std::int32_t amount, bool grow, const ClaimRecord& record);
  void Unlock(const AssetRef<CarData>& car);
  bool Usable(const AssetRef<CarData>& car, bool dropRunOut);
  AssetRef<CarData> FirstRunCar() const;
  AssetRef<CarData> FindCar(const std::string& name) const;
  // Now, plus some milliseconds, as an OLE date from whole UTC milliseconds.
  double OleNow(std::int64_t plusMilliseconds = 0) const;
  double LatestRentalEnd() const;

  std::int32_t coins = 100;
  std::set<std::string> unlockedCarNames;
  AssetRef<CarData> selectedCar;
  std::map<std::string, double> adUnlockedCars;
  float coinBonusPercent = 0.0f;
  bool isReady = false;
  std::vector<std::function<void()>> earlyChanges;
  bool cloudSaveRunning = false;
  bool cloudSaveAgain = false;
  Task<void> signIn;              // the creation's anonymous sign-in, when it made one
  std::string collectionPlayer;   // whose collection this is; empty: nobody's yet
  bool switching = false;         // another player's cloud copy is being loaded
  bool cloudSaveHeld = false;     // a write waits for the switch to that player
  double nextSwitchTry = 0;       // real time of the next try after a failed switch load
};

}  // namespace redline
