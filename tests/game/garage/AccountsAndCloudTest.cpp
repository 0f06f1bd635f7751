// Accounts, the hub's cloud copy and claims against the real backend on loopback: the account
// screen's sign-up, sign-in and Logout with a relaunch after each, a returning run reading its
// cloud copy, an account signed in on a second device after its hub started, and a claim cut
// off by a kill before the hub's load answered.
#include <gtest/gtest.h>

#include "game/services/AccountScreenScene.h"
#include "LoopbackServices.h"
#include "OnlineTestSupport.h"
#include "core/prefs/LocalPreferences.h"
#include "garage/CarManager.h"
#include "garage/GarageTypes.h"
#include "services/Account.h"
#include "services/ServicesTypes.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

constexpr const char* kHubScene = R"({"objects": [{"name": "Hub", "components": [{"type": "CarManager",
    "fields": {"allCars": ["cars/Sedan", "cars/Coupe", "cars/Roadster"]}}]}]})";

// A menu with the hub and one quest already at its target.
constexpr const char* kQuestScene = R"({"objects": [
    {"name": "Hub", "components": [{"type": "CarManager", "fields": {"allCars": ["cars/Sedan"]}}]},
    {"id": "btn", "name": "Claim", "components": [{"type": "Button"}]},
    {"name": "Quests", "components": [{"type": "SimpleQuestSystemInspectorUI", "fields": {"quests": [
      {"questName": "Laps", "targetAmount": 1, "rewardCoins": 50, "claimButton": {"object": "btn"}}]}}]}]})";

struct RealBackend : ::testing::Test {
  LoopbackServices backend;  // outlives the devices, as it must
  // Short frames: a returning run's start-up waits a few game seconds for its session, and
  // the backend answers in wall time.
  Harness h{HarnessOptions::Fixed(0.01f)};

  RealBackend() {
    RegisterGarageTypes();
    RegisterServicesTypes();
    h.AddSceneText("Garage", kHubScene);
    h.AddSceneText("Account", kAccountScreen);
    h.AddSceneText("Quests", kQuestScene);
  }
  ~RealBackend() override {
    while (!h.Devices().empty()) h.RemoveDevice(*h.Devices().back());
  }

  // Starts the device as the game does (the services initialising and the anonymous sign-in
  // on its way before the first scene), on a new data folder or, given a device, as a relaunch
  // of it (a kill: no quit).
  Device& Start(const std::string& name, Device* previous = nullptr, const std::string& scene = "Garage") {
    Device& device = previous ? h.Relaunch(*previous) : h.AddDevice(name);
    HttpPlayerServices& client = backend.Attach(device);
    h.With(device, [&] {
      client.Initialise();
      client.SignInAnonymously();
    });
    h.LoadScene(device, scene);
    return device;
  }
  CarManager& Hub(Device& device) { return *h.With(device, [] { return CarManager::Instance(); }); }
  bool Ready(Device& device) {
    CarManager* hub = h.With(device, [] { return CarManager::Instance(); });
    return hub && hub->IsReady();
  }
  PlayerServices& Services(Device& device) { return *device.FindSystem<PlayerServices>(); }
  AssetRef<CarData> Car(Device& device, const std::string& name) {
    for (const auto& car : Hub(device).allCars)
      if (car && car->carName == name) return car;
    return {};
  }
  // The text the cloud holds under the key for the device's signed-in player, once it does.
  bool CloudHolds(Device& device, const char* key, const std::string& text) {
    return StepUntil(h, [&] {
      auto load = h.With(device, [&] { return Services(device).LoadEntries({key}); });
      if (!StepUntilDone(h, load) || load.IsFaulted()) return false;
      return load.Result().count(key) > 0 && load.Result().at(key) == text;
    });
  }

  // The account screen, as the player uses it.
  // Hidden ones too: the panel and the logout button come and go.
  SceneObject& Find(Device& device, const char* name) {
    for (SceneObject* o : device.GetWorld().Objects())
      if (o->Name() == name) return *o;
    throw std::runtime_error(std::string("no object ") + name);
  }
  InputField& Field(Device& device, const char* name) { return *Find(device, name).GetComponent<InputField>(); }
  std::string Shown(Device& device, const char* label) { return Find(device, label).GetComponent<Label>()->Text(); }
  void Press(Device& device, const char* button) {
    h.With(device, [&] { Find(device, button).GetComponent<Button>()->Press(); });
  }
  void OpenAccountScreen(Device& device) {
    h.LoadScene(device, "Account");
    ASSERT_TRUE(StepUntil(h, [&] { return Harness::FindObject(device, "Panel") != nullptr; }));
    h.Step(2);  // its start-up adds the listeners
  }
  // Types the name and password and presses the button; waits for the status line to answer.
  void Submit(Device& device, const char* button, const char* name, const char* password, const char* answer) {
    Field(device, "User").SetText(name);
    Field(device, "Pass").SetText(password);
    Press(device, "Toggle");  // the password shown in plain while typing
    Press(device, button);
    ASSERT_TRUE(StepUntil(h, [&] { return Shown(device, "Info") == answer; })) << Shown(device, "Info");
  }
  void ExpectPasswordGone(Device& device) {
    EXPECT_EQ(Field(device, "Pass").Text(), "");
    EXPECT_EQ(Field(device, "Pass").GetContentType(), InputField::ContentType::Password);
  }
};

TEST_F(RealBackend, SignUpSignInAndLogoutEachHoldAcrossARelaunchAndLogoutEndsTheAccount) {
  Device* phone = &Start("phone");
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone) && Services(*phone).IsSignedIn(); }));
  const std::string anonymous = Services(*phone).PlayerId();
  OpenAccountScreen(*phone);
  Submit(*phone, "SignUp", "Racer_7", "Secret#123", "Account created successfully!");
  ExpectPasswordGone(*phone);
  EXPECT_EQ(Services(*phone).PlayerId(), anonymous) << "sign-up names the anonymous player";

  phone = &Start("phone", phone, "Account");
  ASSERT_TRUE(StepUntil(h, [&] { return Services(*phone).IsSignedIn() && Shown(*phone, "Name") == "Username: Racer_7"; }));
  EXPECT_FALSE(Find(*phone, "Panel").ActiveSelf());
  EXPECT_EQ(Services(*phone).PlayerId(), anonymous) << "the relaunch resumed the account";

  Press(*phone, "Logout");
  EXPECT_EQ(Shown(*phone, "Info"), "Logged out successfully");
  EXPECT_FALSE(Services(*phone).IsSignedIn());
  ExpectPasswordGone(*phone);
  // The next anonymous sign-in, here and after a relaunch, is never the account.
  auto again = h.With(*phone, [&] { return Services(*phone).SignInAnonymously(); });
  ASSERT_TRUE(StepUntilDone(h, again));
  EXPECT_NE(Services(*phone).PlayerId(), anonymous);
  phone = &Start("phone", phone, "Account");
  ASSERT_TRUE(StepUntil(h, [&] { return Services(*phone).IsSignedIn(); }));
  EXPECT_NE(Services(*phone).PlayerId(), anonymous);
  EXPECT_TRUE(Find(*phone, "Panel").ActiveSelf());
  EXPECT_FALSE(Find(*phone, "Logout").ActiveSelf());

  Submit(*phone, "Login", "Racer_7", "Secret#123", "Login successful!");
  ExpectPasswordGone(*phone);
  EXPECT_EQ(Services(*phone).PlayerId(), anonymous);
  phone = &Start("phone", phone, "Account");
  ASSERT_TRUE(StepUntil(h, [&] { return Services(*phone).IsSignedIn() && Shown(*phone, "Name") == "Username: Racer_7"; }));
  EXPECT_EQ(Services(*phone).PlayerId(), anonymous);
}

TEST_F(RealBackend, AReturningRunResumesItsSessionBeforeTheHubLoadsAndReadsItsCloudCopy) {
  Device* phone = &Start("phone");
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone) && Services(*phone).IsSignedIn(); }));
  EXPECT_TRUE(phone->Logs().Contains("⚠️ Cloud Load failed: NotSignedIn")) << "a first run does not wait";
  h.With(*phone, [&] { Hub(*phone).AddCoins(400); });
  ASSERT_TRUE(CloudHolds(*phone, "Coins", "500"));

  // The store lost its balance (the cloud's stands where the store has no value).
  phone->Preferences().DeleteKey("Coins");
  phone->Preferences().Save();
  phone = &Start("phone", phone);
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone); }));
  EXPECT_FALSE(phone->Logs().Contains("⚠️ Cloud Load failed"));
  EXPECT_TRUE(phone->Logs().Contains("☁️ Loaded CarManager data from Cloud!"));
  EXPECT_EQ(Hub(*phone).Coins(), 500);
}

TEST_F(RealBackend, AnAccountSignedInOnASecondDeviceBringsItsCollectionAndKeepsIt) {
  Device& phone = Start("phone");
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(phone) && Services(phone).IsSignedIn(); }));
  h.With(phone, [&] { Hub(phone).AddCoins(1400); });
  ASSERT_TRUE(CloudHolds(phone, "Coins", "1500"));  // on the new anonymous player, its copy read
  h.With(phone, [&] { ASSERT_TRUE(Hub(phone).BuyCar(Car(phone, "Roadster"))); });
  ASSERT_TRUE(CloudHolds(phone, "UnlockedCars", "Roadster|Sedan"));
  OpenAccountScreen(phone);
  Submit(phone, "SignUp", "Racer_7", "Secret#123", "Account created successfully!");
  // Signing up kept this device's progress on the account: same player, nothing reloaded.
  h.With(phone, [&] { Hub(phone).AddCoins(10); });
  const std::int32_t coins = Hub(phone).Coins();
  ASSERT_TRUE(CloudHolds(phone, "Coins", std::to_string(coins)));
  EXPECT_EQ(Hub(phone).UnlockedCarNames(), (std::set<std::string>{"Roadster", "Sedan"}));

  // The tablet's hub has started, with its own first run, before the account signs in there.
  Device& tablet = Start("tablet");
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(tablet) && Services(tablet).IsSignedIn(); }));
  OpenAccountScreen(tablet);
  Submit(tablet, "Login", "Racer_7", "Secret#123", "Login successful!");
  ASSERT_TRUE(StepUntil(h, [&] { return Hub(tablet).Coins() == coins; }));
  EXPECT_EQ(Hub(tablet).UnlockedCarNames(), (std::set<std::string>{"Roadster", "Sedan"}));
  EXPECT_EQ(tablet.Preferences().GetString("UnlockedCars"), "Roadster|Sedan") << "the local store follows the account";
  EXPECT_EQ(tablet.Preferences().GetInt("Coins"), coins);
  h.With(tablet, [&] { Hub(tablet).AddCoins(10); });
  ASSERT_TRUE(CloudHolds(tablet, "Coins", std::to_string(Hub(tablet).Coins())));
  ASSERT_TRUE(CloudHolds(tablet, "UnlockedCars", "Roadster|Sedan")) << "the tablet's first run never reached the account";
}

TEST_F(RealBackend, AClaimKilledBeforeTheHubsLoadAnsweredIsStillClaimableAndOnceMadeIsPaid) {
  Device* phone = &Start("phone", nullptr, "Quests");
  phone->Preferences().SetInt("QuestProgress_Laps", 1);
  phone->Preferences().Save();
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone) && Services(*phone).IsSignedIn(); }));
  h.Step(10);
  const std::int32_t before = Hub(*phone).Coins();

  // A returning run: its hub is still loading on the first frame when the claim comes.
  phone = &Start("phone", phone, "Quests");
  h.Step(*phone);
  ASSERT_FALSE(Hub(*phone).IsReady());
  Press(*phone, "Claim");
  EXPECT_FALSE(Find(*phone, "Claim").GetComponent<Button>()->Interactable()) << "no second claim meanwhile";
  phone = &Start("phone", phone, "Quests");  // killed before the load answered
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone); }));
  EXPECT_EQ(Hub(*phone).Coins(), before);
  EXPECT_FALSE(phone->Preferences().HasKey("QuestClaimed_Laps"));
  EXPECT_TRUE(Find(*phone, "Claim").GetComponent<Button>()->Interactable());

  Press(*phone, "Claim");
  phone = &Start("phone", phone, "Quests");  // killed right after a claim on a ready hub
  ASSERT_TRUE(StepUntil(h, [&] { return Ready(*phone); }));
  EXPECT_EQ(Hub(*phone).Coins(), before + 50);
  EXPECT_EQ(phone->Preferences().GetInt("QuestClaimed_Laps"), 1);
  EXPECT_FALSE(Find(*phone, "Claim").GetComponent<Button>()->Interactable());
}

}  // namespace
}  // namespace redline::testing
