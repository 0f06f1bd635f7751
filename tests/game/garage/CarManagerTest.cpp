// The collection hub: start-up, persistence, coins, unlocks, rentals and selection, against the
// scripted services fake (and once through the real backend).
#include <gtest/gtest.h>

#include "LoopbackServices.h"
#include "OnlineTestSupport.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/Culture.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "online/client/FailureKind.h"
#include "garage/CarManager.h"
#include "garage/GarageTypes.h"
#include "online/services/FakePlayerServices.h"

namespace redline::testing {
namespace {

// List order matters: the tests expect GetSelectedCarIndex() to give 1 for Coupe and 2 for
// Roadster, and Sedan, in the first slot, is the default car when defaultCar is unset.
constexpr const char* kCars = R"(["cars/Sedan", "cars/Coupe", "cars/Roadster"])";

// `fields` goes after "allCars" in the same JSON object, so a case that brings its own "allCars"
// produces a duplicate key and relies on the later value winning. The string must be bare members
// without a leading comma, because the comma is added here.
std::string HubScene(const std::string& fields = {}) {
  return R"({"objects": [{"name": "Hub", "components": [{"type": "CarManager", "fields": {"allCars": )" + std::string(kCars) +
         (fields.empty() ? "" : ", " + fields) + "}}]}]}";
}

// Keeps the simulated device, its services fake and a running record of hub events. `d` and `fake`
// are plain pointers, null until Prepare() sets them, and both refer to the latest launch only. A
// test that wants an untouched store for its next launch removes the device and sets `d` back to
// null.
struct HubFixture : ::testing::Test {
  Harness h;
  Device* d = nullptr;
  FakePlayerServices* fake = nullptr;
  std::vector<std::string> events;

  // Garage types are registered before a scene that names them can be loaded. "Later" gives its
  // hub 5 coins so that a second hub taking over would show in the balance.
  HubFixture() {
    RegisterGarageTypes();
    h.AddSceneText("Garage", HubScene());
    h.AddSceneText("Later", HubScene(R"("coins": 5)"));
  }

  // Runs the callable with `*d` as the current device, which statics such as
  // CarManager::Instance() and PlayerServices::Current() need to find the right one. `d` must be
  // set first, and decltype(auto) passes on exactly the type With() returns, references included.
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(*d, std::forward<F>(f));
  }

  // A device (the first, or a relaunch of the last) with a fake whose anonymous sign-in stays
  // pending, as it does over a network on the first frame; `script` may change the fake first.
  void Prepare(const std::function<void(FakePlayerServices&)>& script = {}) {
    // With `d` set, the same device starts again and keeps its local preferences, which is how the
    // relaunch tests find their earlier coins and cars. With `d` null, a new device with an empty
    // store is added.
    d = d ? &h.Relaunch(*d) : &h.AddDevice("phone");
    fake = &FakePlayerServices::Install(*d);
    fake->Script(FakeOperation::SignInAnonymously, FakeReply::Manual());
    // Runs after the default sign-in script, so a test can replace that reply as well as add
    // others.
    if (script) script(*fake);
    events.clear();
    // Subscribing happens before the scene is loaded, because the hub raises events during
    // start-up and a later subscription would miss them. It is repeated per launch: the exact
    // event lists expected after a relaunch have no doubled entries, so subscriptions from the
    // previous run must not carry over.
    On([&] {
      CarManager::OnReady().Subscribe([this] { events.push_back("ready"); });
      CarManager::OnCoinsChanged().Subscribe([this](std::int32_t coins) { events.push_back("coins " + std::to_string(coins)); });
    });
  }
  // Loads the scene and runs a single frame. That is enough for readiness only when the cloud load
  // is answered or refused at once; tests with a slow load or a resuming session call Prepare()
  // and step by themselves.
  CarManager& Launch(const std::function<void(FakePlayerServices&)>& script = {}, const std::string& scene = "Garage") {
    Prepare(script);
    h.LoadScene(*d, scene);
    h.Step();
    return Hub();
  }
  CarManager& Hub() {
    CarManager* hub = On([] { return CarManager::Instance(); });
    EXPECT_NE(hub, nullptr);
    return *hub;
  }
  LocalPreferences& Prefs() { return d->Preferences(); }
  // Looks the car up in the current hub's own list, so the result compares equal to what
  // GetSelectedCar() returns. Call it after the scene has loaded; empty slots are skipped because
  // some scenes contain null entries.
  AssetRef<CarData> Car(const std::string& name) {
    for (const auto& car : Hub().allCars)
      if (car && car->carName == name) return car;
    ADD_FAILURE() << "no car " << name;
    return {};
  }
  // A returning player's local store.
  void Stored(std::int32_t coins, const std::string& unlocked, const std::string& selected, const std::string& rentals = "") {
    // Belongs between Prepare() and LoadScene(): the device must exist, and the hub reads these
    // values while starting. IsFirstTime = 1 marks the first-run grant as already done, so the hub
    // adds no default car unless the stored selection cannot be used.
    Prefs().SetInt("Coins", coins);
    Prefs().SetFloat("CoinBonusPercent", 0);
    Prefs().SetString("UnlockedCars", unlocked);
    Prefs().SetString("SelectedCar", selected);
    Prefs().SetString("AdUnlockedCars", rentals);
    Prefs().SetInt("IsFirstTime", 1);
    Prefs().Save();
  }
  // Counts attempts, including those refused because nobody is signed in. Prepare() installs a
  // fresh fake, so the count starts from 0 at each launch, and tests that look at a later change
  // take a baseline first.
  int Saves() const { return fake->Count(FakeOperation::SaveEntries); }
  bool Logged(LogLevel level, const std::string& text) const { return d->Logs().Contains(level, text); }
  // Sets the wall clock so that a rental taken now ends exactly at the OLE date.
  void RentalsEndAt(double oleDate) { h.Clock().SetUtcNow(DateTime::TryFromOleDate(oleDate, DateTimeKind::Utc)->AddMinutes(-30)); }
};

TEST_F(HubFixture, FirstLaunchGrantsTheDefaultCarAndIsReadyOnTheFirstFrameWhenTheCloudRefusesAtOnce) {
  CarManager& hub = Launch();
  EXPECT_TRUE(hub.IsReady());  // the cloud load failed inside the first frame
  EXPECT_TRUE(Logged(LogLevel::Warning, "⚠️ Cloud Load failed: NotSignedIn: nobody is signed in"));
  EXPECT_EQ(hub.Coins(), 100);
  EXPECT_EQ(hub.UnlockedCarNames(), std::set<std::string>{"Sedan"});
  EXPECT_EQ(hub.GetSelectedCar(), Car("Sedan"));
  EXPECT_EQ(Prefs().GetInt("Coins", -1), 100);
  EXPECT_EQ(Prefs().GetString("UnlockedCars"), "Sedan");
  EXPECT_EQ(Prefs().GetString("SelectedCar"), "Sedan");
  // The "?" fallback separates a key stored as empty text from a key that is absent; the -1 for
  // Coins above does the same job.
  EXPECT_EQ(Prefs().GetString("AdUnlockedCars", "?"), "");
  EXPECT_EQ(Prefs().GetInt("IsFirstTime"), 1);
  EXPECT_TRUE(Prefs().HasKey("CoinBonusPercent"));
  // The unlock's save and the grant's save, then the end of start-up.
  EXPECT_EQ(events, (std::vector<std::string>{"coins 100", "coins 100", "ready", "coins 100"}));
  // Both saves are attempted and refused, since the scripted sign-in is still pending. The local
  // store is written regardless, which is what the preference checks above show.
  EXPECT_EQ(Saves(), 2);
  EXPECT_EQ(d->Logs().Count(LogLevel::Warning, "⚠️ Cloud Save failed: NotSignedIn"), 2);
  EXPECT_EQ(fake->Count(FakeOperation::SignInAnonymously), 1);
}

TEST_F(HubFixture, TheCreationSignInIsNotAwaitedAndItsFailureIsReportedAsUnhandled) {
  // With services uninitialised, the sign-in fails and nothing waits for its result, so it
  // surfaces as an error in the log, while the awaited cloud load reports its own failure as a
  // warning. Start-up completes in spite of both.
  CarManager& hub = Launch([](FakePlayerServices& f) { f.SetInitialised(false); });
  EXPECT_TRUE(hub.IsReady());
  EXPECT_EQ(d->Logs().Count(LogLevel::Error, "NotInitialised: player services are not initialised"), 1);
  EXPECT_TRUE(Logged(LogLevel::Warning, "⚠️ Cloud Load failed: NotInitialised"));

  // Answered a few frames later: logged then, and the new player's copy is read before any
  // write reaches them.
  CarManager& again = Launch([](FakePlayerServices& f) { f.Script(FakeOperation::SignInAnonymously, FakeReply::AfterFrames(3)); });
  EXPECT_TRUE(again.IsReady());
  EXPECT_FALSE(Logged(LogLevel::Info, "☁️ Signed in anonymously for Cloud Save"));
  h.Step(3);
  EXPECT_TRUE(Logged(LogLevel::Info, "☁️ Signed in anonymously for Cloud Save"));
  h.Step();
  // The first load is the one refused at start-up and the second belongs to the player who has
  // just signed in. The last recorded call being a save shows that the read came before the write.
  EXPECT_EQ(fake->Count(FakeOperation::LoadAllEntries), 2);
  EXPECT_EQ(fake->Calls().back().operation, FakeOperation::SaveEntries);
}

TEST_F(HubFixture, FirstRunGrantAndSelectionFallback) {
  const struct {
    const char* name;
    std::string fields;
    const char* granted;  // "" for none
  } cases[] = {
      {"defaultCar unset: the first slot", "", "Sedan"},
      {"defaultCar set", R"("defaultCar": "cars/Roadster")", "Roadster"},
      {"an empty first slot means none", R"("allCars": [null, "cars/Coupe"])", ""},
      {"no cars", R"("allCars": [])", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.AddSceneText(c.name, HubScene(c.fields));
    CarManager& hub = Launch({}, c.name);
    EXPECT_TRUE(hub.IsReady());
    if (*c.granted) {
      EXPECT_EQ(hub.GetSelectedCar()->carName, c.granted);
      EXPECT_EQ(hub.UnlockedCarNames(), std::set<std::string>{c.granted});
      EXPECT_EQ(Prefs().GetInt("IsFirstTime"), 1);
    } else {
      // With no default car there is no unlock and no grant, so no save runs. The event list
      // therefore holds just readiness and the closing coin event, and IsFirstTime stays unset.
      EXPECT_FALSE(hub.GetSelectedCar());
      EXPECT_FALSE(Prefs().HasKey("IsFirstTime"));  // tried again next launch
      EXPECT_EQ(events, (std::vector<std::string>{"ready", "coins 100"}));
    }
    // The cases share one device and Prepare() relaunches it, so without this reset the stored
    // IsFirstTime and car list would suppress the next case's grant.
    On([&] { hub.ResetSaveData(); });  // the next case starts fresh
  }
}

TEST_F(HubFixture, AStaleSelectionFallsBackToTheDefaultCarAndUnlocksIt) {
  Prepare();
  // "Retired" matches no car in the list and Sedan is not among the unlocked ones, so the fallback
  // has to both select Sedan and add it. Coupe and the 300 coins must come through unchanged.
  Stored(300, "Coupe", "Retired");
  h.LoadScene(*d, "Garage");
  h.Step();
  CarManager& hub = Hub();
  EXPECT_EQ(hub.GetSelectedCar(), Car("Sedan"));
  EXPECT_EQ(hub.UnlockedCarNames(), (std::set<std::string>{"Coupe", "Sedan"}));
  EXPECT_EQ(Prefs().GetString("SelectedCar"), "Sedan");
  EXPECT_EQ(hub.Coins(), 300);
}

TEST_F(HubFixture, ARelaunchKeepsCoinsCarsAndSelectionWithoutAnotherGrantOrSave) {
  CarManager& first = Launch();
  On([&] {
    // The balance goes 100 + 2000 × 1.0 = 2100, and Roadster's price of 1500 leaves the 600
    // expected after the relaunch.
    first.AddCoins(2000);  // at the first factor: 2100
    ASSERT_TRUE(first.BuyCar(Car("Roadster")));
    first.SelectCar(Car("Roadster"));
  });
  CarManager& again = Launch();
  EXPECT_EQ(again.Coins(), 600);
  EXPECT_EQ(again.UnlockedCarNames(), (std::set<std::string>{"Roadster", "Sedan"}));
  EXPECT_EQ(again.GetSelectedCar(), Car("Roadster"));
  EXPECT_EQ(again.GetSelectedCarIndex(), 2);
  // Reading a complete store back must not write it out again. The two events are likewise only
  // those that end start-up, with none from a grant or a save.
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "coins 600"}));
}

TEST_F(HubFixture, CloudEntriesAreTakenInOrderUntilOneDoesNotConvert) {
  using Events = std::vector<std::string>;
  // Entries are converted in a fixed order, and the first bad one ends the load while keeping what
  // was already taken. In the third case Coins has become 700 when the bonus "x" stops it, so
  // SelectedCar is never reached and the selection falls back to Sedan. An absent entry is skipped
  // without ending the load.
  const struct {
    const char* name;
    CloudTexts cloud;
    std::int32_t coins;
    const char* selected;
    bool loaded;
    Events events;
  } cases[] = {
      {"all present",
       {{"Coins", "700"}, {"CoinBonusPercent", "0"}, {"SelectedCar", "Coupe"}, {"UnlockedCars", "Coupe|Roadster"}, {"AdUnlockedCars", ""}},
       700, "Coupe", true, {"coins 700", "ready", "coins 700"}},
      // No event from the load; the fallback selection's save raises one.
      {"letters in Coins", {{"Coins", "7O0"}, {"SelectedCar", "Coupe"}}, 100, "Sedan", false, {"coins 100", "ready", "coins 100"}},
      {"a bad bonus stops after Coins", {{"Coins", "700"}, {"CoinBonusPercent", "x"}, {"SelectedCar", "Coupe"}}, 700, "Sedan", false,
       {"coins 700", "ready", "coins 700"}},
      {"absent entries change nothing", {{"SelectedCar", "Coupe"}}, 100, "Coupe", true, {"coins 100", "ready", "coins 100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare([&](FakePlayerServices& f) {
      f.SetSignedIn("player");
      f.Script(FakeOperation::LoadAllEntries, FakeReply::Now().WithTexts(c.cloud));
    });
    // A returning device whose store lacks the balance and the selection.
    Stored(0, "Sedan|Coupe", "");
    // Stored() wrote a 0, and a balance in the local store takes precedence over the cloud's. Only
    // with the key gone can the cloud's 700, or the default 100, show through.
    Prefs().DeleteKey("Coins");
    Prefs().Save();
    h.LoadScene(*d, "Garage");
    h.Step();
    CarManager& hub = Hub();
    EXPECT_EQ(hub.Coins(), c.coins);
    EXPECT_EQ(hub.GetSelectedCar()->carName, c.selected);
    EXPECT_EQ(Logged(LogLevel::Info, "☁️ Loaded CarManager data from Cloud!"), c.loaded);
    EXPECT_EQ(Logged(LogLevel::Warning, "⚠️ Cloud Load failed: FormatError: the cloud's"), !c.loaded);
    EXPECT_EQ(events, c.events);
    // Removing the device and clearing the pointer makes the next Prepare() add a fresh one, so no
    // case inherits the store that the previous one saved.
    h.RemoveDevice(*d);
    d = nullptr;
  }
}

TEST_F(HubFixture, ACloudCopyOnAFreshDeviceKeepsItsCarsAndTheLocalStoreWinsElsewhere) {
  const CloudTexts cloud{{"Coins", "900"}, {"CoinBonusPercent", "1.5"}, {"SelectedCar", "Coupe"}, {"UnlockedCars", "Sedan|Coupe"}, {"AdUnlockedCars", ""}};
  auto signedInWithCloud = [&](FakePlayerServices& f) {
    f.SetSignedIn("player");
    f.Script(FakeOperation::LoadAllEntries, FakeReply::Now().WithTexts(cloud));
  };
  CarManager& fresh = Launch(signedInWithCloud);
  EXPECT_EQ(fresh.Coins(), 900);
  EXPECT_EQ(fresh.UnlockedCarNames(), (std::set<std::string>{"Sedan", "Coupe"}));
  EXPECT_EQ(fresh.CoinBonusPercent(), 1.5f);
  EXPECT_EQ(fresh.GetSelectedCar(), Car("Sedan"));  // the first-run grant replaces the selection
  // The cloud supplied "Sedan|Coupe" and gets back "Coupe|Sedan": the names are kept in a
  // std::set, so the written list is in alphabetical order whatever order it was read in.
  EXPECT_EQ(fake->Store().at("UnlockedCars"), "Coupe|Sedan");

  // A device whose store holds all five values starts from them.
  Prepare(signedInWithCloud);
  // Each value differs from the cloud's (40 against 900, bonus 0 against 1.5, Roadster against
  // Sedan and Coupe), so a cloud value leaking over the local one would fail a check below.
  Stored(40, "Roadster", "Roadster");
  h.LoadScene(*d, "Garage");
  h.Step();
  EXPECT_EQ(Hub().Coins(), 40);
  EXPECT_EQ(Hub().UnlockedCarNames(), std::set<std::string>{"Roadster"});
  EXPECT_EQ(Hub().CoinBonusPercent(), 0.0f);
  EXPECT_EQ(Hub().GetSelectedCar(), Car("Roadster"));
}

TEST_F(HubFixture, ASecondHubInALaterSceneDestroysItself) {
  CarManager& hub = Launch();
  On([&] { hub.AddCoins(50); });
  h.LoadScene(*d, "Later");
  h.Step(2);
  // The first hub outlives the scene change and stays the instance. Its 150 is the initial 100
  // plus 50; the hub in "Later" would have shown 5.
  EXPECT_EQ(&Hub(), &hub);
  EXPECT_EQ(hub.Coins(), 150);
  int hubs = 0;
  for (auto* found : On([] { return Objects::FindComponents<CarManager>(); })) hubs += found != nullptr;
  EXPECT_EQ(hubs, 1);
  EXPECT_EQ(fake->Count(FakeOperation::LoadAllEntries), 1);  // the copy ran no start-up
}

TEST_F(HubFixture, EverySaveRaisesOneCoinEventAndStartsOneCloudWriteAndWritesDoNotOverlap) {
  CarManager& hub = Launch([](FakePlayerServices& f) { f.SetSignedIn("player"); });
  events.clear();
  const int before = Saves();
  On([&] { hub.AddCoins(10); });
  EXPECT_EQ(events, std::vector<std::string>{"coins 110"});
  EXPECT_EQ(Saves(), before + 1);
  // The save is the latest recorded call, and Coins travels as an integer entry rather than as
  // text, hence the std::get on the variant.
  EXPECT_EQ(std::get<std::int32_t>(fake->Calls().back().entries.at("Coins")), 110);
  EXPECT_TRUE(Logged(LogLevel::Info, "💾 Saved CarManager data to Cloud!"));
  On([&] { EXPECT_TRUE(hub.BuyCar(Car("Coupe")) == false); });  // 110 < 500: nothing
  EXPECT_EQ(Saves(), before + 1);

  // Slow writes: one in flight; the changes made meanwhile go out together, latest values only.
  fake->Script(FakeOperation::SaveEntries, FakeReply::Manual());
  // The first call starts a write that stays pending; the next two change the balance and raise
  // events but only mark that another write is due. Factors 1.2, 1.4 and 1.6 take the balance from
  // 110 to 122, 136 and 152, so the second write carries 152.
  On([&] {
    hub.AddCoins(10);
    hub.AddCoins(10);
    hub.AddCoins(10);
  });
  EXPECT_EQ(events.size(), 4u);
  ASSERT_EQ(fake->Pending(FakeOperation::SaveEntries).size(), 1u);
  fake->Release(fake->Pending(FakeOperation::SaveEntries)[0]);
  h.Step();
  ASSERT_EQ(fake->Pending(FakeOperation::SaveEntries).size(), 1u);
  EXPECT_EQ(std::get<std::int32_t>(fake->Calls().back().entries.at("Coins")), hub.Coins());
  fake->Release(fake->Pending(FakeOperation::SaveEntries)[0]);
  h.Step();
  // One write for the first AddCoins, one that was held, and one for the two merged changes: three
  // in total for four additions.
  EXPECT_EQ(Saves(), before + 3);
  EXPECT_EQ(fake->Store().at("Coins"), std::to_string(hub.Coins()));
}

TEST_F(HubFixture, ResetThenRelaunchRunsTheFirstRunGrantAgain) {
  CarManager& hub = Launch();
  On([&] {
    hub.AddCoins(500);
    hub.DevUnlockAllCars();
  });
  const int saves = Saves();
  events.clear();
  On([&] { hub.ResetSaveData(); });
  EXPECT_EQ(hub.Coins(), 100);
  EXPECT_TRUE(hub.UnlockedCarNames().empty());
  EXPECT_FALSE(hub.GetSelectedCar());  // defaultCar unset: no fallback here
  // The keys are removed rather than set to defaults. An absent IsFirstTime is what lets the
  // relaunch below run the grant again, while the running hub itself stays without a car until
  // then.
  for (const char* key : {"Coins", "UnlockedCars", "SelectedCar", "CoinBonusPercent", "IsFirstTime", "AdUnlockedCars"})
    EXPECT_FALSE(Prefs().HasKey(key)) << key;
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(events, std::vector<std::string>{"coins 100"});
  EXPECT_FLOAT_EQ(hub.coinMultiplier, 1.2f);  // the multiplier stays

  CarManager& again = Launch();
  EXPECT_EQ(again.UnlockedCarNames(), std::set<std::string>{"Sedan"});
  EXPECT_EQ(Prefs().GetInt("IsFirstTime"), 1);
  EXPECT_EQ(again.coinMultiplier, 1.0f);  // every launch starts from the editor's value
}

TEST_F(HubFixture, CoinsGrowWithTheMultiplierRoundHalfToEvenAndSaturate) {
  struct Step {
    bool quest;
    std::int32_t amount;
    std::int32_t added;
  };
  // AddCoins multiplies by the current factor and then raises it by 0.2; AddCoinsFromQuest uses
  // the factor but leaves it alone, hence 2.0 both before and after the last default step. Ties go
  // to the even number: 1.5 × 3 = 4.5 gives 4, 1.5 × 5 = 7.5 gives 8, 1.5 × 1 gives 2.
  const struct {
    const char* name;
    const char* fields;
    std::vector<Step> steps;
    float factorAfter;
  } cases[] = {
      {"default", "", {{false, 10, 10}, {false, 10, 12}, {false, 10, 14}, {false, 10, 16}, {false, 10, 18}, {true, 10, 20}}, 2.0000002384f},
      {"factor 1.5, 3", R"("coinMultiplier": 1.5)", {{false, 3, 4}}, 1.7f},
      {"factor 1.5, 5", R"("coinMultiplier": 1.5)", {{false, 5, 8}}, 1.7f},
      {"factor 1.5, quest 1", R"("coinMultiplier": 1.5)", {{true, 1, 2}}, 1.5f},
      {"nothing for 0 or less", "", {{false, 0, 0}, {false, -5, 0}, {true, -1, 0}}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.AddSceneText(c.name, HubScene(c.fields));
    CarManager& hub = Launch({}, c.name);
    const int saves = Saves();
    // The baseline is read from the hub because the cases relaunch one device, so the coins added
    // by earlier cases are still there. The factor does not carry over and restarts from the
    // scene's value.
    std::int32_t expected = hub.Coins();
    for (const auto& step : c.steps) {
      On([&] { step.quest ? hub.AddCoinsFromQuest(step.amount) : hub.AddCoins(step.amount); });
      expected += step.added;
      EXPECT_EQ(hub.Coins(), expected);
    }
    // Compared exactly, not approximately: 2.0000002384 is what five separate float additions of
    // 0.2 produce. Computing the factor from a call count instead could change the last digits and
    // fail here.
    EXPECT_EQ(hub.coinMultiplier, c.factorAfter);
    if (c.steps.front().added == 0) {
      EXPECT_EQ(Saves(), saves);
      EXPECT_FALSE(Logged(LogLevel::Info, "Added"));
    }
  }
  // The 21st call uses 4.9999995, the 22nd exactly 5; the balance stops at the int32 maximum.
  CarManager& hub = Launch();
  On([&] {
    for (int i = 0; i < 20; ++i) hub.AddCoins(1);
  });
  // Twenty float additions to 1.0 end just below 5. The next call pays 10 × 4.9999995, which
  // rounds to 50, and its increase is then cut off at the cap of 5.
  EXPECT_EQ(hub.coinMultiplier, 4.9999995232f);
  std::int32_t before = hub.Coins();
  On([&] { hub.AddCoins(10); });
  EXPECT_EQ(hub.Coins() - before, 50);
  EXPECT_EQ(hub.coinMultiplier, 5.0f);
  EXPECT_TRUE(Logged(LogLevel::Info, "✅ Added 50 coins!"));
  // Five times the int32 maximum does not fit the balance, so the sum must be clamped rather than
  // wrap to a negative number, in the store as well as in memory.
  On([&] { hub.AddCoins(2147483647); });
  EXPECT_EQ(hub.Coins(), 2147483647);
  EXPECT_EQ(Prefs().GetInt("Coins"), 2147483647);
}

TEST_F(HubFixture, RentalsRunThirtyMinutesInclusiveAndAreDroppedWhenAskedAfter) {
  RentalsEndAt(46000.5);
  CarManager& hub = Launch();
  const auto coupe = Car("Coupe");
  On([&] {
    hub.UnlockCarViaAds(coupe);
    hub.SelectCar(coupe);
  });
  EXPECT_EQ(hub.AdUnlockedCars().at("Coupe"), 46000.5);
  EXPECT_EQ(Prefs().GetString("AdUnlockedCars"), "Coupe:46000.5");
  EXPECT_EQ(hub.GetSelectedCar(), coupe);

  // Ten minutes into the rental, a second ad unlock must leave the end at 46000.5 instead of
  // moving it to ten minutes later. The 1000 coins make Coupe affordable, so the refused sale can
  // only be due to the running rental.
  h.Clock().Advance(TimeSpan::FromMinutes(10));
  On([&] {
    hub.UnlockCarViaAds(coupe);  // running: not extended
    hub.AddCoins(1000);
    EXPECT_FALSE(hub.BuyCar(coupe));  // rented: no sale
  });
  EXPECT_EQ(hub.AdUnlockedCars().at("Coupe"), 46000.5);
  EXPECT_EQ(hub.Coins(), 1100);

  // Ten minutes have gone, so this lands 1 ms before the end. The two single-millisecond steps
  // then test the end itself, which still counts as rented, and the first moment after it.
  h.Clock().Advance(TimeSpan::FromMinutes(20) - TimeSpan::FromMilliseconds(1));
  EXPECT_TRUE(On([&] { return hub.IsCarUnlocked(coupe); }));  // end - 1 ms
  h.Clock().Advance(TimeSpan::FromMilliseconds(1));
  EXPECT_TRUE(On([&] { return hub.IsCarUnlocked(coupe); }));  // at the end
  events.clear();
  const int saves = Saves();
  h.Clock().Advance(TimeSpan::FromMilliseconds(1));
  // Asking is what removes an expired rental: the query drops the entry, saves and raises a coin
  // event. Callers of IsCarUnlocked() should expect it to write.
  EXPECT_FALSE(On([&] { return hub.IsCarUnlocked(coupe); }));
  EXPECT_EQ(Prefs().GetString("AdUnlockedCars", "?"), "");
  EXPECT_EQ(events, std::vector<std::string>{"coins 1100"});  // asking saved once
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(hub.GetSelectedCar(), coupe);  // the selection is never re-tested
  EXPECT_EQ(hub.GetSelectedCarIndex(), 1);
  On([&] {
    hub.SelectCar(Car("Roadster"));  // locked: ignored
    // Coupe costs 500, which takes the balance from 1100 to 600.
    EXPECT_TRUE(hub.BuyCar(coupe));  // run out: for sale again
  });
  EXPECT_EQ(hub.GetSelectedCar(), coupe);
  EXPECT_EQ(hub.Coins(), 600);
}

TEST_F(HubFixture, RentalTextsUseTheCultureOfTheMomentAcrossARelaunch) {
  RentalsEndAt(46000.5);
  Prepare();
  d->SetCulture(*Culture::Find("de-DE"));
  h.LoadScene(*d, "Garage");
  h.Step();
  On([&] { Hub().UnlockCarViaAds(Car("Coupe")); });
  EXPECT_EQ(Prefs().GetString("AdUnlockedCars"), "Coupe:46000,5");
  EXPECT_EQ(std::get<std::string>(fake->Calls().back().entries.at("AdUnlockedCars")), "Coupe:46000.5") << "the cloud's is invariant";

  Prepare();
  // The culture is set again because a relaunch does not keep it; the third launch below leaves it
  // out on purpose to read the same text under a point culture.
  d->SetCulture(*Culture::Find("de-DE"));
  h.LoadScene(*d, "Garage");
  h.Step();
  EXPECT_EQ(Hub().AdUnlockedCars().at("Coupe"), 46000.5);

  // Read under a point culture, "46000,5" would be 460005 (year 3159): the guard drops it.
  Prepare();
  h.LoadScene(*d, "Garage");
  h.Step();
  EXPECT_TRUE(Hub().AdUnlockedCars().empty());
  EXPECT_FALSE(On([&] { return Hub().IsCarUnlocked(Car("Coupe")); }));
}

TEST_F(HubFixture, ChangesBeforeReadyWaitForTheLoadedCollectionAndReplayInOrder) {
  // The first call only creates the device so that there is a store to fill. The second relaunches
  // it with the scripted cloud and clears the event list.
  Prepare();
  Stored(600, "Sedan|Coupe", "Coupe");
  Prepare([](FakePlayerServices& f) {
    f.SetSignedIn("player");
    f.Script(FakeOperation::LoadAllEntries, FakeReply::Manual());
  });
  h.LoadScene(*d, "Garage");
  h.Step(3);
  CarManager& hub = Hub();
  EXPECT_FALSE(hub.IsReady());
  // Changes made before readiness are queued, not applied to a half-loaded collection: adding to
  // the default 100 now would lose the stored 600. The purchase is refused outright because its
  // bool result is needed immediately.
  On([&] {
    hub.AddCoins(10);  // a pickup in the first moments
    hub.SelectCar(Car("Sedan"));
    EXPECT_FALSE(hub.BuyCar(Car("Roadster")));
  });
  EXPECT_EQ(Prefs().GetInt("Coins"), 600);  // nothing written yet
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(events.empty());

  fake->Release(fake->Pending(FakeOperation::LoadAllEntries).at(0));
  h.Step();
  EXPECT_TRUE(hub.IsReady());
  EXPECT_EQ(hub.Coins(), 610);
  EXPECT_EQ(hub.UnlockedCarNames(), (std::set<std::string>{"Sedan", "Coupe"}));
  EXPECT_EQ(hub.GetSelectedCar(), Car("Sedan"));
  EXPECT_EQ(Prefs().GetString("UnlockedCars"), "Coupe|Sedan");
  // The load (an empty cloud, before the local values), the replayed changes, then readiness.
  EXPECT_EQ(events, (std::vector<std::string>{"coins 100", "coins 610", "coins 610", "ready", "coins 610"}));
}

TEST_F(HubFixture, ValidationWarnsAboutUnnamedCarsAndMissingShowroomsAndSkipsEmptySlots) {
  h.AddAssetText("test/Nameless.json", R"({"type": "CarData", "fields": {"carName": "", "price": 1}})");
  h.AddSceneText("Odd", HubScene(R"("allCars": ["cars/Sedan", null, "test/Nameless"])"));
  Launch({}, "Odd");
  EXPECT_TRUE(Logged(LogLevel::Warning, "CarData at index 2 has empty carName."));
  EXPECT_TRUE(Logged(LogLevel::Warning, "CarData '' missing showroomPrefab."));
  // Both warnings concern the nameless car at index 2, once for its name and once for its
  // showroom. The null at index 1 adds none, and it does not shift the reported index.
  EXPECT_EQ(d->Logs().Count(LogLevel::Warning, "CarData"), 2);
  CarManager& hub = Hub();
  On([&] {
    hub.DevUnlockAllCars();
    hub.SelectCar(hub.allCars[2]);
  });
  EXPECT_EQ(hub.GetSelectedCarIndex(), 2);
  // A usable car that is not in the list, then no car at all: both give 0.
  AssetRef<CarData> outside{std::dynamic_pointer_cast<CarData>(On([] { return Device::Current().Assets().LoadDataAsset("cars/Coupe"); }))};
  On([&] {
    hub.UnlockCar(outside);
    hub.SelectCar(outside);
  });
  EXPECT_EQ(hub.GetSelectedCar(), outside);
  EXPECT_EQ(hub.GetSelectedCarIndex(), 0);
  On([&] { hub.ResetSaveData(); });
  EXPECT_FALSE(hub.GetSelectedCar());
  EXPECT_EQ(hub.GetSelectedCarIndex(), 0);
}

TEST_F(HubFixture, TheCloudCopysNumbersAreInvariantTextsInEveryCulture) {
  const CloudTexts cloud{{"Coins", "1234"}, {"CoinBonusPercent", "1.5"}, {"UnlockedCars", "Sedan|Coupe"},
                         {"AdUnlockedCars", "Roadster:46000.5"}};
  // The cloud texts use a decimal point for every culture here, while the local rental text
  // follows the device. Parsing "1.5" by German rules could read the point as digit grouping and
  // give 15, which the bonus check would catch.
  const struct {
    const char* culture;
    const char* localRental;  // the local store keeps the culture's text
  } cases[] = {{"en-US", "Roadster:46000.5"}, {"de-DE", "Roadster:46000,5"}, {"fr-FR", "Roadster:46000,5"},
               {"hi-IN", "Roadster:46000.5"}, {"tr-TR", "Roadster:46000,5"}};
  RentalsEndAt(46000.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culture);
    Prepare([&](FakePlayerServices& f) {
      f.SetSignedIn("player");
      f.Script(FakeOperation::LoadAllEntries, FakeReply::Now().WithTexts(cloud));
    });
    d->SetCulture(*Culture::Find(c.culture));
    h.LoadScene(*d, "Garage");
    h.Step();
    CarManager& hub = Hub();
    EXPECT_TRUE(Logged(LogLevel::Info, "☁️ Loaded CarManager data from Cloud!"));
    EXPECT_EQ(hub.Coins(), 1234);
    EXPECT_EQ(hub.CoinBonusPercent(), 1.5f);
    EXPECT_EQ(hub.AdUnlockedCars(), (std::map<std::string, double>{{"Roadster", 46000.5}}));
    EXPECT_EQ(Prefs().GetString("AdUnlockedCars"), c.localRental);
    // The first-run grant on a fresh device guarantees a save to look at. The reference points
    // into the fake's call record, so it is used before the device is removed.
    const CloudEntries& written = fake->CallsOf(FakeOperation::SaveEntries).back()->entries;
    EXPECT_EQ(std::get<float>(written.at("CoinBonusPercent")), 1.5f);
    EXPECT_EQ(std::get<std::string>(written.at("AdUnlockedCars")), "Roadster:46000.5");
    h.RemoveDevice(*d);
    d = nullptr;
  }
}

TEST_F(HubFixture, RentalsSurviveRealisticClockSkewButNotAMisreadDecimalComma) {
  // A rental's end is accepted some way beyond 30 minutes from now. Ends 30 minutes 10 seconds and
  // 210 minutes ahead are kept; 30 + 1500 = 1530 minutes ahead is dropped. Tightening the limit to
  // the bare rental length would discard rentals after a small clock correction.
  const struct {
    const char* name;
    double minutesAhead;  // the rental's end, from now
    bool kept;
  } cases[] = {
      {"running, after the clock stepped back 10 s", 30 + 10.0 / 60, true},
      {"from a device whose clock runs 3 hours ahead", 30 + 180, true},
      {"more than a day beyond a rental's length", 30 + 25 * 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    // The end is taken from the clock after Prepare() and written with en-US rules, so the text
    // has a decimal point, as the device's default culture expects.
    const double end = h.Clock().UtcNow().AddMinutes(c.minutesAhead).ToOleDate();
    Stored(100, "Sedan", "Sedan", "Coupe:" + NumberFormat::General(end, *Culture::Find("en-US")));
    h.LoadScene(*d, "Garage");
    h.Step();
    EXPECT_EQ(Hub().AdUnlockedCars().count("Coupe"), c.kept ? 1u : 0u);
    EXPECT_EQ(On([&] { return Hub().IsCarUnlocked(Car("Coupe")); }), c.kept);
    h.RemoveDevice(*d);
    d = nullptr;
  }
  // A comma text read as digit grouping is 460005: far beyond any skew.
  Prepare();
  // The clock is put half an hour before 46000.5, so the rental would be valid if read correctly.
  // Only the misread value can explain its being dropped.
  RentalsEndAt(46000.5);
  Stored(100, "Sedan", "Sedan", "Coupe:46000,5");
  h.LoadScene(*d, "Garage");
  h.Step();
  EXPECT_TRUE(Hub().AdUnlockedCars().empty());
}

TEST_F(HubFixture, AReturningRunGivesItsSessionAFewSecondsToResumeBeforeTheCloudLoad) {
  // Builds a script for a player remembered from an earlier run. A cached player makes start-up
  // wait for the sign-in, unlike a first launch, where the load is tried at once and refused.
  auto returning = [](FakeReply resume) {
    return [resume](FakePlayerServices& f) {
      f.SetCachedPlayer("anonymous-1");
      f.Script(FakeOperation::SignInAnonymously, resume);
    };
  };
  Prepare(returning(FakeReply::AfterFrames(20)));
  h.LoadScene(*d, "Garage");
  h.Step();
  EXPECT_FALSE(Hub().IsReady());
  EXPECT_EQ(fake->Count(FakeOperation::LoadAllEntries), 0);
  ASSERT_TRUE(h.RunUntil([&] { return Hub().IsReady(); }, 30));
  EXPECT_TRUE(Logged(LogLevel::Info, "☁️ Loaded CarManager data from Cloud!"));
  EXPECT_FALSE(Logged(LogLevel::Warning, "⚠️ Cloud Load failed"));
  h.Step(3);
  // A resumed player is not treated as a new one, so no second load follows, in contrast to the
  // late first sign-in tested earlier, which counts 2.
  EXPECT_EQ(fake->Count(FakeOperation::LoadAllEntries), 1) << "the resumed player owns the collection";

  // A resume that does not answer holds start-up for 5 seconds (300 frames of 1/60 s), no more.
  Prepare(returning(FakeReply::Manual()));
  h.LoadScene(*d, "Garage");
  // 290 frames are about 4.83 seconds, just inside the wait. The further 20 allowed below reach
  // past frame 300, after which the load is tried with nobody signed in and is refused.
  h.Step(290);
  EXPECT_FALSE(Hub().IsReady());
  ASSERT_TRUE(h.RunUntil([&] { return Hub().IsReady(); }, 20));
  EXPECT_TRUE(Logged(LogLevel::Warning, "⚠️ Cloud Load failed: NotSignedIn"));
}

TEST_F(HubFixture, AnotherPlayersSignInLoadsTheirCopyOverThisDevicesBeforeAnyWriteReachesThem) {
  Prepare([](FakePlayerServices& f) { f.SetSignedIn("device-player"); });
  Stored(300, "Sedan|Roadster", "Roadster");
  h.LoadScene(*d, "Garage");
  h.Step();
  CarManager& hub = Hub();
  ASSERT_TRUE(hub.IsReady());
  const int saves = Saves();

  const CloudTexts account{{"Coins", "40"}, {"UnlockedCars", "Coupe"}, {"SelectedCar", "Coupe"}, {"AdUnlockedCars", ""}};
  // Scripted before the player changes, because the sign-in itself triggers the load. Holding the
  // reply opens the gap in which the change below has to wait.
  fake->Script(FakeOperation::LoadAllEntries, FakeReply::Manual().WithTexts(account));
  fake->SetSignedIn("account");
  h.Step();
  ASSERT_EQ(fake->Pending(FakeOperation::LoadAllEntries).size(), 1u);
  On([&] { hub.AddCoins(10); });  // waits for the account's copy
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(Prefs().GetInt("Coins"), 300);

  // A failed load writes nothing to the account and is tried again a few seconds later.
  fake->Release(fake->Pending(FakeOperation::LoadAllEntries)[0], FakeReply::Now().Failing(FailureKind::Transport, "offline"));
  h.Step();
  EXPECT_TRUE(Logged(LogLevel::Warning, "⚠️ Cloud Load failed: "));
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(hub.Coins(), 300) << "the change still waits for the account's collection";
  ASSERT_TRUE(h.RunUntil([&] { return !fake->Pending(FakeOperation::LoadAllEntries).empty(); }, 400));
  fake->Release(fake->Pending(FakeOperation::LoadAllEntries)[0]);
  h.Step(2);
  // Here the cloud copy replaces the local one, the reverse of start-up on a filled store. The
  // device player's 300 coins and Roadster do not reach the account, and the queued 10 is added on
  // top of the account's 40.
  EXPECT_EQ(hub.Coins(), 50) << "the account's 40 and the change made meanwhile";
  EXPECT_EQ(hub.UnlockedCarNames(), std::set<std::string>{"Coupe"});
  EXPECT_EQ(hub.GetSelectedCar(), Car("Coupe"));
  EXPECT_EQ(Prefs().GetString("UnlockedCars"), "Coupe");
  EXPECT_EQ(Prefs().GetInt("Coins"), 50);
  EXPECT_EQ(fake->Store().at("UnlockedCars"), "Coupe");
  EXPECT_EQ(fake->Store().at("Coins"), "50");
}

TEST_F(HubFixture, TheCloudCopyReachesAnotherDeviceThroughTheRealBackend) {
  LoopbackServices backend;
  // Locals are destroyed in reverse order, so this guard, declared after `backend`, removes the
  // devices and their attached clients while the backend still exists. The fixture's harness would
  // otherwise release them only after the backend was gone.
  struct DevicesGoFirst {
    Harness& h;
    ~DevicesGoFirst() {
      while (!h.Devices().empty()) h.RemoveDevice(*h.Devices().back());
    }
  } devicesGoFirst{h};
  // Initialise() has to finish before the sign-in starts. The ASSERT macros return from this
  // lambda only, so a failure here is recorded but does not stop the test body.
  auto signedIn = [&](Device& device, const std::function<Task<void>(HttpPlayerServices&)>& signIn) {
    auto& client = backend.Attach(device);
    ASSERT_TRUE(StepUntilDone(h, h.With(device, [&] { return client.Initialise(); })));
    auto task = h.With(device, [&] { return signIn(client); });
    ASSERT_TRUE(StepUntilDone(h, task));
    ASSERT_FALSE(task.IsFaulted()) << FailureText(task);
  };
  d = &h.AddDevice("phone");
  signedIn(*d, [](HttpPlayerServices& c) { return c.SignInAnonymously(); });
  h.LoadScene(*d, "Garage");
  ASSERT_TRUE(StepUntil(h, [&] { return Hub().IsReady(); }));  // the load went to the backend
  On([&] {
    // 100 + 1400 pays exactly for the 1500 Roadster, which is why the tablet later expects 0
    // coins.
    Hub().AddCoins(1400);
    ASSERT_TRUE(Hub().BuyCar(Car("Roadster")));
  });
  // Signing up attaches the account to this anonymous player, cloud copy and all.
  auto signUp = On([&] { return PlayerServices::Current().SignUp("Racer_7", "Secret#123"); });
  ASSERT_TRUE(StepUntilDone(h, signUp));
  ASSERT_FALSE(signUp.IsFaulted()) << FailureText(signUp);
  On([&] { Hub().SelectCar(Car("Roadster")); });
  // Cloud writes finish some frames after the change, so this keeps reading until the value
  // appears. A failed or unfinished read counts as "not yet" instead of failing the test.
  // SelectedCar is the last change made, so waiting for it keeps the tablet from loading an
  // earlier copy.
  auto cloudHolds = [&](const char* key, const std::string& text) {
    return StepUntil(h, [&] {
      auto load = On([&] { return PlayerServices::Current().LoadEntries({key}); });
      if (!StepUntilDone(h, load) || load.IsFaulted()) return false;
      return load.Result().count(key) > 0 && load.Result().at(key) == text;
    });
  };
  ASSERT_TRUE(cloudHolds("SelectedCar", "Roadster"));

  Device& tablet = h.AddDevice("tablet");
  signedIn(tablet, [](HttpPlayerServices& c) { return c.SignIn("Racer_7", "Secret#123"); });
  // The helpers work on `d`, so from here Hub(), Car() and Logged() refer to the tablet. Prepare()
  // never ran in this test, so `fake` is null and Saves() cannot be used.
  d = &tablet;
  h.LoadScene(tablet, "Garage");
  ASSERT_TRUE(StepUntil(h, [&] { return Hub().IsReady(); }));
  EXPECT_TRUE(Logged(LogLevel::Info, "☁️ Loaded CarManager data from Cloud!"));
  EXPECT_EQ(Hub().Coins(), 0);
  EXPECT_EQ(Hub().UnlockedCarNames(), (std::set<std::string>{"Sedan", "Roadster"}));
  EXPECT_EQ(Hub().GetSelectedCar(), Car("Sedan"));  // this device's first run replaces the selection
}

}  // namespace
}  // namespace redline::testing
