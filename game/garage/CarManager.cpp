/*
 * Holds the player's coins, owned cars, timed rentals and selection, and mirrors them to local
 * preferences and the cloud. Start-up runs in a fixed order: sign-in, cloud load, then local load
 * in Initialize, so at launch a stored local value replaces the cloud's. OnFrame watches for a
 * different signed-in player; for that switch the cloud copy wins instead. Changes requested
 * before start-up ends or around a switch are queued by Deferred and replayed later. Mutations end
 * in SaveData or SaveToCloud, which lets one cloud write run at a time.
 */
#include "garage/CarManager.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "core/math/Rounding.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/Culture.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberParser.h"
#include "core/text/WallClock.h"
#include "garage/CarSaveFormat.h"

namespace redline {

namespace {

// The hub's device-local statics.
struct CarManagerStatics {
  Ref<CarManager> instance;
  StaticEvent<> onReady;
  StaticEvent<std::int32_t> onCoinsChanged;
};

constexpr std::int64_t kOleEpochMilliseconds = 59'926'435'200'000;  // 1899-12-30 in DateTime ms
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr std::int64_t kRentalMilliseconds = 30 * 60 * 1000;
// A rental end may lie this far beyond 30 minutes from now: device clocks step back and a
// copy may come from a device whose clock runs ahead (a time zone set wrongly is hours). A
// decimal comma misread as a group separator lands years ahead and is still caught.
constexpr std::int64_t kClockSkewMilliseconds = 24LL * 60 * 60 * 1000;
constexpr std::int32_t kResetBalance = 100;
// How long start-up waits for a returning player's cached session to resume.
constexpr float kResumeWaitSeconds = 5.0f;
// After a failed load of a newly signed-in player's copy, the next try.
constexpr double kSwitchRetrySeconds = 5.0;

}  // namespace

void CarManager::Describe(TypeBuilder<CarManager>& t) {
  t.Field("allCars", &CarManager::allCars)
      .Field("coins", &CarManager::coins)
      .Field("defaultCar", &CarManager::defaultCar)
      .Field("coinMultiplier", &CarManager::coinMultiplier)
      .Field("coinMultiplierStep", &CarManager::coinMultiplierStep)
      .Field("coinMultiplierMax", &CarManager::coinMultiplierMax);
  t.Method("ResetSaveData", &CarManager::ResetSaveData)
      .Method("ValidateAllCars", &CarManager::ValidateAllCars)
      .Method("DevUnlockAllCars", &CarManager::DevUnlockAllCars)
      .Method("AddCoins", &CarManager::AddCoins)
      .Method("AddCoinsFromQuest", &CarManager::AddCoinsFromQuest);
}

CarManager* CarManager::Instance() { return Device::Current().Slot<CarManagerStatics>().instance.Get(); }

StaticEvent<>& CarManager::OnReady() { return Device::Current().Slot<CarManagerStatics>().onReady; }

StaticEvent<std::int32_t>& CarManager::OnCoinsChanged() { return Device::Current().Slot<CarManagerStatics>().onCoinsChanged; }

// --- lifecycle -------------------------------------------------------------------------------

void CarManager::OnCreated() {
  Ref<CarManager>& instance = GetDevice().Slot<CarManagerStatics>().instance;
  // A second manager removes itself while a live one holds the slot. One already marked for
  // destruction does not count, so its replacement can take over in the same frame.
  if (CarManager* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    Objects::Destroy(Object());
    return;
  }
  instance = Self<CarManager>();
  Objects::KeepAcrossLoads(Object());
  // Only a returning player's start-up waits for this, and only briefly; a failure (services
  // not initialised) is reported as unhandled.
  PlayerServices& services = PlayerServices::Current();
  // The store was last written for the cached session's player.
  collectionPlayer = services.CachedPlayerId();
  if (!services.IsSignedIn()) {
    signIn = SignInForCloud();
    RunTask(signIn);
  }
}

Task<void> CarManager::SignInForCloud() {
  co_await PlayerServices::Current().SignInAnonymously();
  Log::Info("☁️ Signed in anonymously for Cloud Save");
}

void CarManager::OnFirstFrame() { StartRoutine(StartUp()); }

Routine CarManager::StartUp() {
  // With no cached player there is no earlier cloud copy to resume, so a first run skips the wait.
  // Otherwise it ends when sign-in finishes or five seconds pass, whichever comes first.
  if (signIn.Valid() && !signIn.IsDone() && !collectionPlayer.empty()) {
    // A returning run: the load must go to the resumed player, or the cloud copy is never read.
    const float until = Time::RealTime() + kResumeWaitSeconds;
    co_await WaitUntil{[this, until] { return signIn.IsDone() || Time::RealTime() >= until; }};
  }
  // LoadCloudData logs a failed load and returns normally, so Initialize still runs and the game
  // starts offline from local data.
  Task<void> load = LoadCloudData();
  co_await load;
  Initialize();
}

Task<void> CarManager::LoadCloudData() {
  // A player signed in at the load owns the collection, even when the load fails.
  if (PlayerServices::Current().IsSignedIn()) collectionPlayer = PlayerServices::Current().PlayerId();
  CloudTexts entries;
  try {
    entries = co_await PlayerServices::Current().LoadAllEntries();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("⚠️ Cloud Load failed: ") + failure.what());
    co_return;
  }
  if (auto failure = ApplyCloudEntries(entries)) {
    Log::Warning("⚠️ Cloud Load failed: " + *failure);
    co_return;
  }
  Log::Info("☁️ Loaded CarManager data from Cloud!");
  // Raised before Initialize reads the local preferences, so listeners may get a second, different
  // balance shortly afterwards.
  OnCoinsChanged().Raise(coins);
}

// Applies the entries in order and stops at the first unreadable number, returning its message;
// nullopt means success. What was applied before it stays: Coins "250" with a bonus of "abc" sets
// coins to 250 and leaves bonus, selection, unlocks and rentals as they were. A missing key leaves
// its field alone.
std::optional<std::string> CarManager::ApplyCloudEntries(const CloudTexts& entries) {
  // The backend speaks invariant numbers, whatever this device's culture.
  const Culture& culture = Culture::Invariant();
  auto text = [&](const char* key) -> const std::string* {
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
  };
  if (auto* value = text(CoinsKey)) {
    std::int32_t read = 0;
    if (!NumberParser::TryParseInt(*value, culture, read)) return "FormatError: the cloud's Coins is not an integer: \"" + *value + "\"";
    coins = read;
  }
  if (auto* value = text(CoinBonusKey)) {
    float read = 0;
    if (!NumberParser::TryParseFloat(*value, culture, read)) {
      return "FormatError: the cloud's CoinBonusPercent is not a number: \"" + *value + "\"";
    }
    coinBonusPercent = read;
  }
  // A name that matches no listed car clears the selection. Both callers' paths reach
  // SelectFallbackIfNone afterwards, which fills the gap.
  if (auto* value = text(SelectedKey)) selectedCar = FindCar(*value);
  if (auto* value = text(UnlockedKey)) unlockedCarNames = CarSaveFormat::ParseUnlocked(*value);
  if (auto* value = text(AdUnlockKey)) adUnlockedCars = CarSaveFormat::ParseRentals(*value, culture, LatestRentalEnd());
  return std::nullopt;
}

void CarManager::OnFrame() {
  if (!isReady || switching) return;
  if (!SwitchDue() || Time::RealTimeDouble() < nextSwitchTry) return;
  const std::string& player = PlayerServices::Current().PlayerId();
  RunTask(SwitchToPlayer(player));
}

// The id is taken by value because the coroutine suspends during the load. The copy keeps the
// player the load began for, so the check after it can tell that someone else has signed in
// meanwhile and drop the result.
Task<void> CarManager::SwitchToPlayer(std::string player) {
  switching = true;
  PlayerServices& services = PlayerServices::Current();
  std::optional<CloudTexts> entries;
  try {
    entries = co_await services.LoadAllEntries();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("⚠️ Cloud Load failed: ") + failure.what());
  }
  // Cleared before any exit so that a failed load can be retried, and before the save and replay
  // below, which would otherwise be held back by CloudIsOurs and queued again by Deferred.
  switching = false;
  if (!entries || services.PlayerId() != player) {
    // Nothing reaches that player until their copy is read, and changes keep waiting to be
    // made on it; OnFrame tries again.
    nextSwitchTry = Time::RealTimeDouble() + kSwitchRetrySeconds;
    co_return;
  }
  // The account's values win over this device's; a broken entry ends the taking there.
  if (auto failure = ApplyCloudEntries(*entries)) {
    Log::Warning("⚠️ Cloud Load failed: " + *failure);
  } else {
    Log::Info("☁️ Loaded CarManager data from Cloud!");
  }
  // Must be set before SaveData: until the collection belongs to the signed-in player, CloudIsOurs
  // refuses the write. A save held earlier needs no separate sending, since the SaveData below
  // writes the current values.
  collectionPlayer = player;
  cloudSaveHeld = false;
  SelectFallbackIfNone();
  SaveData();
  ReplayDeferredChanges();
}

// Being signed out is not a switch. An empty collectionPlayer with someone signed in is one, which
// covers a sign-in that completes only after the start-up load.
bool CarManager::SwitchDue() const {
  const std::string& player = PlayerServices::Current().PlayerId();
  return !player.empty() && player != collectionPlayer;
}

bool CarManager::CloudIsOurs() const {
  const std::string& player = PlayerServices::Current().PlayerId();
  return !switching && (player.empty() || player == collectionPlayer);
}

// Each key present overrides what the cloud load set, and an absent key keeps it. An empty stored
// selection also keeps the current one.
void CarManager::LoadData() {
  LocalPreferences& prefs = GetDevice().Preferences();
  if (prefs.HasKey(CoinsKey)) coins = prefs.GetInt(CoinsKey, coins);
  if (prefs.HasKey(CoinBonusKey)) coinBonusPercent = prefs.GetFloat(CoinBonusKey, coinBonusPercent);
  if (prefs.HasKey(UnlockedKey)) unlockedCarNames = CarSaveFormat::ParseUnlocked(prefs.GetString(UnlockedKey));
  if (prefs.HasKey(AdUnlockKey)) {
    // Rental ends are read in the device's culture because SaveData writes them that way; the two
    // must stay in step. The cloud text uses the invariant culture on both sides.
    adUnlockedCars = CarSaveFormat::ParseRentals(prefs.GetString(AdUnlockKey), GetDevice().CurrentCulture(), LatestRentalEnd());
  }
  std::string selected = prefs.GetString(SelectedKey);
  if (!selected.empty()) selectedCar = FindCar(selected);
}

void CarManager::Initialize() {
  LoadData();
  ValidateAllCars();
  LocalPreferences& prefs = GetDevice().Preferences();
  const AssetRef<CarData> fallback = FirstRunCar();
  // The first-run mark is written only when there is a car to give, so a start with an empty car
  // list leaves the grant for a later start.
  if (!prefs.HasKey(FirstTimeKey) && fallback) {
    // Calls Unlock rather than UnlockCar, because isReady is still false and UnlockCar would only
    // queue the change.
    Unlock(fallback);
    selectedCar = fallback;
    prefs.SetString(SelectedKey, fallback->carName);
    prefs.SetInt(FirstTimeKey, 1);
    SaveData();
  }
  SelectFallbackIfNone();
  // Set before the replay, or Deferred would put each change straight back in the queue. Listeners
  // of OnReady then see the replayed changes already applied.
  isReady = true;
  ReplayDeferredChanges();
  OnReady().Raise();
  OnCoinsChanged().Raise(coins);
}

void CarManager::SelectFallbackIfNone() {
  const AssetRef<CarData> fallback = FirstRunCar();
  if (selectedCar || !fallback) return;
  selectedCar = fallback;
  // A fallback car that is still rented is selected without being granted for good; one that is
  // neither owned nor rented is unlocked.
  if (!Usable(fallback, true)) Unlock(fallback);
  GetDevice().Preferences().SetString(SelectedKey, fallback->carName);
  SaveData();
}

void CarManager::ReplayDeferredChanges() {
  // The queue is moved out first because a replayed change may be deferred again, for instance
  // when another switch is due, and appending to the vector being walked would invalidate the
  // loop.
  auto early = std::move(earlyChanges);
  earlyChanges.clear();
  for (auto& change : early) change();
}

// --- saving ----------------------------------------------------------------------------------

void CarManager::SaveData() {
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.SetInt(CoinsKey, coins);
  prefs.SetFloat(CoinBonusKey, coinBonusPercent);
  prefs.SetString(UnlockedKey, CarSaveFormat::JoinUnlocked(unlockedCarNames));
  prefs.SetString(SelectedKey, selectedCar ? selectedCar->carName : std::string());
  prefs.SetString(AdUnlockKey, CarSaveFormat::JoinRentals(adUnlockedCars, GetDevice().CurrentCulture()));
  prefs.Save();
  // Raised on each save, even when the balance is unchanged, so listeners must accept repeated
  // values.
  OnCoinsChanged().Raise(coins);
  SaveToCloud();
}

void CarManager::SaveToCloud() {
  if (!CloudIsOurs()) {
    cloudSaveHeld = true;  // sent once the new player's copy has been taken
    return;
  }
  if (cloudSaveRunning) {
    cloudSaveAgain = true;  // sent with the values of that moment once the write ends
    return;
  }
  RunTask(CloudSaveLoop());
}

Task<void> CarManager::CloudSaveLoop() {
  cloudSaveRunning = true;
  do {
    // Cleared before the write, so a request arriving during the await sets it again. Three saves
    // during one write lead to a single further write carrying the latest values. A failed write
    // is only logged; it is repeated only if another save was asked for meanwhile.
    cloudSaveAgain = false;
    // Checked on each pass because the player can change while the previous write is awaited, and
    // this collection must not land in the new player's account.
    if (!CloudIsOurs()) {
      cloudSaveHeld = true;
      break;
    }
    try {
      co_await PlayerServices::Current().SaveEntries(CloudSnapshot());
      Log::Info("💾 Saved CarManager data to Cloud!");
    } catch (const std::exception& failure) {
      Log::Warning(std::string("⚠️ Cloud Save failed: ") + failure.what());
    }
  } while (cloudSaveAgain);
  cloudSaveRunning = false;
}

CloudEntries CarManager::CloudSnapshot() const {
  CloudEntries entries;
  entries[CoinsKey] = coins;
  entries[CoinBonusKey] = coinBonusPercent;
  entries[SelectedKey] = selectedCar ? selectedCar->carName : std::string();
  entries[UnlockedKey] = CarSaveFormat::JoinUnlocked(unlockedCarNames);
  entries[AdUnlockKey] = CarSaveFormat::JoinRentals(adUnlockedCars, Culture::Invariant());
  return entries;
}

// --- operations ------------------------------------------------------------------------------

bool CarManager::Deferred(std::function<void()> change) {
  // True tells the caller to return at once, since the queued lambda calls the same method again
  // later. A due switch counts even before OnFrame starts it, so a change made in that gap goes to
  // the new player's collection.
  if (isReady && !switching && !SwitchDue()) return false;
  earlyChanges.push_back(std::move(change));
  return true;
}

void CarManager::AddCoins(std::int32_t amount) { ClaimCoins(amount, {}); }

void CarManager::AddCoinsFromQuest(std::int32_t amount) { ClaimQuestCoins(amount, {}); }

void CarManager::ClaimCoins(std::int32_t amount, ClaimRecord record) {
  if (Deferred([this, amount, record] { ClaimCoins(amount, record); })) return;
  AddMultiplied(amount, true, record);
}

void CarManager::ClaimQuestCoins(std::int32_t amount, ClaimRecord record) {
  if (Deferred([this, amount, record] { ClaimQuestCoins(amount, record); })) return;
  AddMultiplied(amount, false, record);
}

void CarManager::AddMultiplied(std::int32_t amount, bool grow, const ClaimRecord& record) {
  LocalPreferences& prefs = GetDevice().Preferences();
  // A reward of zero or less adds nothing, but its record is still written and flushed, so the
  // claim is remembered.
  if (amount <= 0) {
    if (record) {
      record(prefs);
      prefs.Save();
    }
    return;
  }
  // Uses the multiplier as it stands before growth. At 1.5, 5 coins make 7.5, which rounds half to
  // even to 8, and 3 coins make 4.5, which rounds to 4.
  const float product = static_cast<float>(amount) * coinMultiplier;
  const std::int32_t added = MathUtil::RoundHalfEvenToInt(static_cast<double>(product));
  coins = MathUtil::SaturatingAdd(coins, added);
  // Growth takes effect from the next gain and stops at the maximum. The multiplier is not among
  // the values SaveData stores, unlike coinBonusPercent.
  if (grow) coinMultiplier = std::min(coinMultiplier + coinMultiplierStep, coinMultiplierMax);
  if (record) record(prefs);  // flushed by the save path with the coins
  SaveData();
  const Culture& culture = GetDevice().CurrentCulture();
  const std::string amountText = NumberFormat::Integer(added, 1, culture);
  const std::string factorText = NumberFormat::General(coinMultiplier, culture);
  if (grow) {
    Log::Info("✅ Added " + amountText + " coins! (Multiplier = " + factorText + ")");
  } else {
    Log::Info("🎁 Quest reward: Added " + amountText + " coins! (Multiplier = " + factorText + ")");
  }
}

void CarManager::IncreaseCoinBonus(float step, float max) {
  if (Deferred([this, step, max] { IncreaseCoinBonus(step, max); })) return;
  // The cap also applies downwards: a bonus of 30 with a step of 5 and a max of 20 becomes 20.
  coinBonusPercent = std::min(coinBonusPercent + step, max);
  SaveData();
}

void CarManager::UnlockCar(const AssetRef<CarData>& car) {
  if (Deferred([this, car] { UnlockCar(car); })) return;
  Unlock(car);
}

void CarManager::Unlock(const AssetRef<CarData>& car) {
  if (!car || unlockedCarNames.count(car->carName) > 0) return;
  unlockedCarNames.insert(car->carName);
  SaveData();
}

bool CarManager::BuyCar(const AssetRef<CarData>& car) {
  // Its answer cannot wait for start-up or a switch of player; the shop sells once ready.
  if (!isReady || switching || !car || Usable(car, true)) return false;
  if (coins < car->price) return false;
  // The price is taken before Unlock because Unlock saves: no save can then hold the car with the
  // coins unspent. A balance equal to the price is enough and leaves 0.
  coins = MathUtil::SaturatingSubtract(coins, car->price);
  Unlock(car);
  SaveData();
  return true;
}

void CarManager::UnlockCarViaAds(const AssetRef<CarData>& car) {
  if (Deferred([this, car] { UnlockCarViaAds(car); })) return;
  // An owned car needs no rental, and a running rental is not extended. A lapsed one is removed by
  // Usable first, so a fresh 30 minutes can start.
  if (!car || Usable(car, true)) return;
  adUnlockedCars[car->carName] = OleNow(kRentalMilliseconds);
  SaveData();
}

// Before start-up ends, a lapsed rental is reported but not removed, since removing it saves and
// would write values over preferences that have not been read yet.
bool CarManager::IsCarUnlocked(const AssetRef<CarData>& car) { return Usable(car, isReady); }

bool CarManager::Usable(const AssetRef<CarData>& car, bool dropRunOut) {
  if (!car) return false;
  if (unlockedCarNames.count(car->carName) > 0) return true;
  auto rental = adUnlockedCars.find(car->carName);
  if (rental == adUnlockedCars.end()) return false;
  // The end moment itself still counts as rented.
  if (OleNow() <= rental->second) return true;
  if (dropRunOut) {
    adUnlockedCars.erase(rental);
    SaveData();
  }
  return false;
}

void CarManager::SelectCar(const AssetRef<CarData>& car) {
  if (Deferred([this, car] { SelectCar(car); })) return;
  if (!car || !Usable(car, true)) return;
  selectedCar = car;
  GetDevice().Preferences().SetString(SelectedKey, car->carName);
  SaveData();
}

std::int32_t CarManager::GetSelectedCarIndex() const {
  if (!selectedCar) return 0;
  for (std::size_t i = 0; i < allCars.size(); ++i)
    if (allCars[i].Get() == selectedCar.Get()) return static_cast<std::int32_t>(i);
  // 0 also stands for no selection or a car outside the list, so callers cannot tell these from
  // the first car.
  return 0;
}

// --- developer commands ----------------------------------------------------------------------

void CarManager::ResetSaveData() {
  if (Deferred([this] { ResetSaveData(); })) return;
  LocalPreferences& prefs = GetDevice().Preferences();
  for (const char* key : {CoinsKey, UnlockedKey, SelectedKey, CoinBonusKey, FirstTimeKey, AdUnlockKey}) prefs.DeleteKey(key);
  prefs.Save();
  coins = kResetBalance;
  unlockedCarNames.clear();
  adUnlockedCars.clear();
  selectedCar = defaultCar;
  // SaveData is avoided here because it would recreate the deleted local keys. With the first-run
  // key gone, the next start grants the starting car again.
  SaveToCloud();
  OnCoinsChanged().Raise(coins);
}

void CarManager::ValidateAllCars() {
  for (std::size_t i = 0; i < allCars.size(); ++i) {
    const CarData* car = allCars[i].Get();
    if (!car) continue;
    if (car->carName.empty()) Log::Warning("CarData at index " + std::to_string(i) + " has empty carName.");
    if (car->showroomPrefab.empty()) Log::Warning("CarData '" + car->carName + "' missing showroomPrefab.");
  }
}

void CarManager::DevUnlockAllCars() {
  if (Deferred([this] { DevUnlockAllCars(); })) return;
  // Names go straight into the set, since Unlock would save once for each new car; the single save
  // follows the loop.
  for (const auto& car : allCars)
    if (car) unlockedCarNames.insert(car->carName);
  SaveData();
}

// --- lookups ---------------------------------------------------------------------------------

AssetRef<CarData> CarManager::FirstRunCar() const {
  if (defaultCar) return defaultCar;
  return allCars.empty() ? AssetRef<CarData>() : allCars.front();
}

AssetRef<CarData> CarManager::FindCar(const std::string& name) const {
  // Names are compared exactly, and the first match wins if two cars share one.
  for (const auto& car : allCars)
    if (car && car->carName == name) return car;
  return {};
}

double CarManager::OleNow(std::int64_t plusMilliseconds) const {
  // Ticks are 100 ns, so dividing by 10,000 gives milliseconds. The result is in days with the
  // time as a fraction: midnight UTC on 1970-01-01 gives 25569, and 30 minutes more adds about
  // 0.0208.
  const std::int64_t now = GetDevice().GetWallClock().UtcNow().Ticks() / 10'000 - kOleEpochMilliseconds;
  return static_cast<double>(now + plusMilliseconds) / static_cast<double>(kMillisecondsPerDay);
}

double CarManager::LatestRentalEnd() const { return OleNow(kRentalMilliseconds + kClockSkewMilliseconds); }

}  // namespace redline
