// The menu's services panels walked as a player meets them, against the real player-services
// backend on loopback: a new player agrees to the terms in the first scene, follows the
// tutorial, signs up, logs out and signs in again, reads the play-time
// leaderboard that other players filled, claims the day's reward, takes free coins and watches
// the rewarded ad to skip the wait, buys the coin pack in the garage, claims the quest that the
// garage visit moved, and buys the Coupe with what was earned. Then the same player comes back
// (a relaunch on the same data folder), passes the gate without a click and finds all of it
// kept.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "E2eWorld.h"
#include "LoopbackServices.h"
#include "ads/AdToolkit.h"
#include "garage/CarShopUI.h"
#include "garage/QuestProgress.h"
#include "media/MediaAddress.h"
#include "media/MediaSystems.h"
#include "online/services/HttpPlayerServices.h"
#include "services/AdSettings.h"
#include "services/RewardedAdCooldown.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

constexpr const char* kName = "Racer_7";
constexpr const char* kPassword = "Secret#123";

// The backend outlives the devices that talk to it: it is built before them and goes last.
struct Backend {
  LoopbackServices backend;
};

struct ServicesWalk : Backend, E2eWorld {
  // The game's start on this machine: the services client on the game's backend, initialising
  // and signing in anonymously before the first scene, the game's ad placements, its media from
  // the same backend, a 1280x720 screen, then the first scene (or the one named).
  Device& Launch(Device* previous = nullptr, const char* scene = "Start") {
    Device& d = previous ? net.Relaunch(*previous, true) : net.AddDevice("phone");
    HttpPlayerServices& client = backend.Attach(d);
    On(d, [&] {
      client.Initialise();
      client.SignInAnonymously();
    });
    AdSettings::Install(AdToolkit::Of(d));
    MediaSystems::AddTo(d, MediaOptions{nullptr, [] { return NetworkReachability::ViaLocalArea; }});
    MediaAddress::SetBase(d, backend.Url());
    UiEventSystem::Of(d).SetScreenSize({1280, 720});
    net.Devices().LoadScene(d, scene);
    return d;
  }
  bool InTheMenu(Device& d) {
    return Await([&] {
      return Scene(d) == "MainMenu" && On(d, [] { return CarManager::Instance() && CarManager::Instance()->IsReady(); });
    });
  }
  // A new player's first start: the terms ticked and agreed, then the menu's tutorial followed.
  void AgreeAndFollowTheTutorial(Device& d) {
    ASSERT_TRUE(Await([&] { return Shown(d, "TermsPanel"); }));
    On(d, [&] { UiDriver(d).Tap(UiDriver(d).CentreOf(*Find(d, "ReadToggle"))); });
    ASSERT_NO_FATAL_FAILURE(Click(d, "AgreeButton"));
    ASSERT_TRUE(InTheMenu(d)) << Scene(d);
    ASSERT_TRUE(Await([&] { return Shown(d, "TutorialOverlay"); }));
    ASSERT_NO_FATAL_FAILURE(Open(d, "SettingsButton", "SettingsPanel"));
    ASSERT_NO_FATAL_FAILURE(Close(d, "SettingsPanel"));
    ASSERT_TRUE(Await([&] { return !Shown(d, "TutorialOverlay"); }));
  }

  // Steps until the condition holds; the backend answers from its own threads, so this also
  // waits in wall time, with a generous bound for a loaded machine.
  bool Await(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      net.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // Any object by name, shown or hidden.
  static SceneObject* Find(Device& d, const std::string& name) {
    for (SceneObject* o : d.GetWorld().Objects())
      if (o->Name() == name && !o->IsDestroyRequested()) return o;
    return nullptr;
  }
  static SceneObject& Child(SceneObject& parent, const char* name) { return *parent.FindChild(name); }
  static bool Shown(Device& d, const std::string& name) {
    SceneObject* o = Find(d, name);
    return o && o->ActiveInHierarchy();
  }
  static std::string Text(Device& d, const std::string& name) { return Find(d, name)->GetComponent<Label>()->Text(); }
  static Button& ButtonOf(Device& d, const std::string& name) { return *Find(d, name)->GetComponent<Button>(); }
  static std::string Errors(Device& d) {
    std::string all;
    for (const auto& e : d.Logs().Entries())
      if (e.level == LogLevel::Error) all += e.text + "\n";
    return all;
  }
  int Coins(Device& d) { return On(d, [] { return CarManager::Instance()->Coins(); }); }

  // Taps the button where the player sees it, once it takes clicks.
  void Click(Device& d, const std::string& name) {
    ASSERT_TRUE(Await([&] { return Find(d, name) != nullptr; })) << name;
    Click(d, *Find(d, name)->GetComponent<Button>());
  }
  void Click(Device& d, Button& button) {
    const std::string& name = button.Object().Name();
    ASSERT_TRUE(Await([&] { return button.IsActiveAndEnabled() && button.IsInteractable(); })) << name << " never took clicks";
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(button); })) << name << " is covered";
    net.Step();
  }
  void Type(Device& d, const std::string& field, const std::string& text) {
    InputField& input = *Find(d, field)->GetComponent<InputField>();
    ASSERT_TRUE(Await([&] { return input.IsActiveAndEnabled() && input.IsInteractable(); })) << field;
    On(d, [&] {
      input.SetText("");
      UiDriver(d).Type(input, text);
    });
  }
  // Opens a panel with its opener and waits for its fade-in to end.
  void Open(Device& d, const char* opener, const char* panel) {
    Click(d, opener);
    ASSERT_TRUE(Await([&] {
      const SceneObject* p = Find(d, panel);
      return p && p->ActiveInHierarchy() && PanelGroup::EffectiveAlpha(*p) == 1.0f && PanelGroup::EffectiveInteractable(*p);
    })) << panel;
    net.Step();  // the panel's parts have had their first frame
  }
  // Closes a panel with the close button of its frame.
  void Close(Device& d, const char* panel) {
    Click(d, *Child(Child(*Find(d, panel), "Frame"), "CloseButton").GetComponent<Button>());
    ASSERT_TRUE(Await([&] { return !Shown(d, panel); })) << panel;
  }
  void Submit(Device& d, const char* button, const char* answer) {
    Type(d, "UserField", kName);
    Type(d, "PassField", kPassword);
    Click(d, button);
    ASSERT_TRUE(Await([&] { return Text(d, "AccountStatus") == answer; })) << Text(d, "AccountStatus");
    EXPECT_EQ(Find(d, "PassField")->GetComponent<InputField>()->Text(), "") << "the password outlived its request";
  }
  void GoTo(Device& d, const char* button, const char* scene) {
    Click(d, button);
    ASSERT_TRUE(Await([&] { return Scene(d) == scene; })) << scene;
    net.Step(2);
  }

  // Two other players with play times on the board, under their display names.
  void Rivals() {
    for (const auto& [name, seconds] : {std::pair{"Rival_One", 3725.0}, std::pair{"Rival_Two", 59.9}}) {
      Device& rival = net.AddDevice(name);
      HttpPlayerServices& client = backend.Attach(rival);
      Task<void> signIn = On(rival, [&] {
        client.Initialise();
        return client.SignInAnonymously();
      });
      ASSERT_TRUE(Await([&] { return signIn.IsDone(); }));
      Task<std::string> named = On(rival, [&, n = std::string(name)] { return client.UpdateDisplayName(n); });
      ASSERT_TRUE(Await([&] { return named.IsDone(); }));
      Task<double> score = On(rival, [&, s = seconds] { return client.SubmitScore("PlayTimeLeaderboard", s); });
      ASSERT_TRUE(Await([&] { return score.IsDone() && !score.IsFaulted(); }));
    }
  }
  // The leaderboard's rows as "name time" lines, once the backend has filled them.
  std::vector<std::string> BoardRows(Device& d) {
    std::vector<std::string> rows;
    EXPECT_TRUE(Await([&] { return Find(d, "Rows")->ChildCount() == 2; }));
    for (SceneObject* row : Find(d, "Rows")->Children())
      rows.push_back(Child(*row, "Name").GetComponent<Label>()->Text() + " " + Child(*row, "Time").GetComponent<Label>()->Text());
    return rows;
  }
  // The day's tile: the one tile whose claim button takes clicks.
  std::string ClaimableDay(Device& d) {
    std::string found;
    for (const char* day : {"Day1", "Day2", "Day3", "Day4", "Day5"})
      if (Child(*Find(d, day), "Claim").GetComponent<Button>()->Interactable()) found += day;
    return found;
  }
};

TEST_F(ServicesWalk, ANewPlayerEarnsTheCoupeThroughTheMenuPanelsAndFindsAllOfItKeptOnReturning) {
  ASSERT_NO_FATAL_FAILURE(Rivals());
  Device* phone = &Launch();
  ASSERT_NO_FATAL_FAILURE(AgreeAndFollowTheTutorial(*phone));
  EXPECT_EQ(Coins(*phone), 100) << "a new player's start";

  // The account: sign up, log out, sign in again; the name is what the game keeps.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "AccountButton", "AccountPanel"));
  ASSERT_TRUE(Await([&] { return Shown(*phone, "SignInForm") && !Shown(*phone, "LogoutButton"); }));
  ASSERT_NO_FATAL_FAILURE(Submit(*phone, "SignUpButton", "Account created successfully!"));
  EXPECT_FALSE(Shown(*phone, "SignInForm"));
  EXPECT_EQ(Text(*phone, "LoggedInName"), std::string("Username: ") + kName);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "LogoutButton"));
  EXPECT_EQ(Text(*phone, "AccountStatus"), "Logged out successfully");
  EXPECT_TRUE(Shown(*phone, "SignInForm"));
  EXPECT_FALSE(phone->Preferences().HasKey("PlayerUsername"));
  ASSERT_NO_FATAL_FAILURE(Submit(*phone, "SignInButton", "Login successful!"));
  EXPECT_EQ(phone->Preferences().GetString("PlayerUsername"), kName);
  // The name's cloud copy.
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "SaveNameButton"));
  EXPECT_TRUE(Await([&] { return phone->Logs().Contains(LogLevel::Info, "Cloud Save Success → Guest_PlayerUsername"); }));
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "AccountPanel"));

  // The leaderboard, from the backend, best first.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "LeaderboardButton", "LeaderboardPanel"));
  EXPECT_EQ(BoardRows(*phone), (std::vector<std::string>{"Rival_One 01:02:05", "Rival_Two 00:00:59"}));
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "LeaderboardPanel"));

  // Today's reward: one tile of five.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "DailyButton", "DailyPanel"));
  const std::string day = ClaimableDay(*phone);
  ASSERT_EQ(day.size(), 4u) << "one claimable tile, not '" << day << "'";
  int coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, *Child(*Find(*phone, day), "Claim").GetComponent<Button>()));
  EXPECT_GE(Coins(*phone), coins + 100);
  EXPECT_EQ(ClaimableDay(*phone), "");
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "DailyPanel"));

  // Free coins: the first take starts the wait; the ad skips it; the next take pays again.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "FreeCoinsButton", "FreeCoinsPanel"));
  coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "GetFreeCoinsButton"));
  EXPECT_GT(Coins(*phone), coins);
  EXPECT_EQ(Text(*phone, "FreeCoinsTimer").rfind("Wait ", 0), 0u) << Text(*phone, "FreeCoinsTimer");
  coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "GetFreeCoinsButton"));  // during the wait: the ad
  EXPECT_EQ(Coins(*phone), coins) << "the click that shows the ad pays nothing";
  ASSERT_TRUE(Await([&] { return Text(*phone, "FreeCoinsTimer") == "Click to use"; }));
  EXPECT_EQ(phone->Logs().Count(LogLevel::Info, "Rewarded ad watched — skipping cooldown instantly!"), 1);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "GetFreeCoinsButton"));
  EXPECT_GT(Coins(*phone), coins);
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "FreeCoinsPanel"));

  // The garage: the Coupe is still out of reach; the coin pack is on offer here.
  ASSERT_NO_FATAL_FAILURE(GoTo(*phone, "GarageButton", "Garage"));
  ASSERT_TRUE(Await([&] { CarShopUI* shop = Harness::Find<CarShopUI>(*phone); return shop && shop->IsSetup(); }));
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "Next"));
  EXPECT_EQ(Text(*phone, "CarName"), "Coupe");
  ASSERT_LT(Coins(*phone), 500);
  coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "CoinsButton"));
  ASSERT_TRUE(Await([&] { return Shown(*phone, "CoinPackPanel"); }));
  EXPECT_EQ(Text(*phone, "PackAmount"), "100 Coins");
  EXPECT_EQ(Text(*phone, "PackPrice"), "$0.99");
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "CoinPackBuyButton"));
  EXPECT_GT(Coins(*phone), coins + 100) << "the launch's multiplier has grown by now";
  ASSERT_TRUE(Await([&] { return !Shown(*phone, "CoinPackPanel"); }));
  EXPECT_EQ(Text(*phone, "Coins"), "Coins: " + std::to_string(Coins(*phone)));
  ASSERT_NO_FATAL_FAILURE(GoTo(*phone, "Back", "MainMenu"));

  // The garage visit moved its quest; claiming it pays once.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "QuestsButton", "QuestsPanel"));
  EXPECT_FALSE(ButtonOf(*phone, "FirstVictoryClaimButton").Interactable());
  EXPECT_FALSE(ButtonOf(*phone, "WinnerPackButton").Interactable()) << "no battle won yet";
  EXPECT_EQ(Text(*phone, "WinnerPackRequirement"), "Requires 1 Wins");
  coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "WindowShopperClaimButton"));
  EXPECT_GT(Coins(*phone), coins + 50);
  EXPECT_FALSE(ButtonOf(*phone, "WindowShopperClaimButton").Interactable());
  EXPECT_EQ(phone->Preferences().GetInt(QuestProgress::ClaimedKey(QuestProgress::kVisitGarage)), 1);
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "QuestsPanel"));

  // Enough for the Coupe, all of it earned in this first session.
  ASSERT_GE(Coins(*phone), 500);
  const int beforeBuying = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(GoTo(*phone, "GarageButton", "Garage"));
  ASSERT_TRUE(Await([&] { CarShopUI* shop = Harness::Find<CarShopUI>(*phone); return shop && shop->IsSetup(); }));
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "Next"));
  ASSERT_EQ(Text(*phone, "CarName"), "Coupe");
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "Buy"));
  EXPECT_EQ(Text(*phone, "Price"), "Unlocked");
  EXPECT_EQ(Coins(*phone), beforeBuying - 500);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "Select"));
  ASSERT_NO_FATAL_FAILURE(GoTo(*phone, "Back", "MainMenu"));
  const int kept = Coins(*phone);
  EXPECT_EQ(phone->Logs().Count(LogLevel::Error), 0) << Errors(*phone);

  // The same player the same day, after the game was closed.
  phone = &Launch(phone);
  ASSERT_TRUE(InTheMenu(*phone)) << "the terms gate lets a returning player through: " << Scene(*phone);
  EXPECT_FALSE(Shown(*phone, "TutorialOverlay"));
  EXPECT_EQ(Coins(*phone), kept);
  EXPECT_EQ(phone->Preferences().GetString("UnlockedCars"), "Coupe|Sedan");
  EXPECT_EQ(phone->Preferences().GetString("SelectedCar"), "Coupe");
  // The remembered login shows without a sign-in; log out for good.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "AccountButton", "AccountPanel"));
  ASSERT_TRUE(Await([&] { return Shown(*phone, "LogoutButton"); }));
  EXPECT_FALSE(Shown(*phone, "SignInForm"));
  EXPECT_EQ(Text(*phone, "LoggedInName"), std::string("Username: ") + kName);
  EXPECT_EQ(Text(*phone, "LoggedInDate").rfind("Login Date: ", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "LogoutButton"));
  EXPECT_TRUE(Shown(*phone, "SignInForm"));
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "AccountPanel"));
  // The board again, fetched afresh.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "LeaderboardButton", "LeaderboardPanel"));
  EXPECT_EQ(BoardRows(*phone), (std::vector<std::string>{"Rival_One 01:02:05", "Rival_Two 00:00:59"}));
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "LeaderboardPanel"));
  // Today's reward is taken, the quest claimed, and the pack waits for tomorrow.
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "DailyButton", "DailyPanel"));
  EXPECT_EQ(ClaimableDay(*phone), "");
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "DailyPanel"));
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "QuestsButton", "QuestsPanel"));
  EXPECT_FALSE(ButtonOf(*phone, "WindowShopperClaimButton").Interactable());
  const std::string questText = Child(*Find(*phone, "WindowShopperQuest"), "Text").GetComponent<Label>()->Text();
  EXPECT_EQ(questText, "Window Shopper\nVisit the garage\nProgress: 1/1\n✅ Claimed");
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "QuestsPanel"));
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "CoinsButton"));
  net.Step(30);
  EXPECT_FALSE(Shown(*phone, "CoinPackPanel"));
  EXPECT_EQ(phone->Logs().Count(LogLevel::Info, "❌ You must wait before purchasing again!"), 1);
  EXPECT_EQ(Coins(*phone), kept);
  EXPECT_EQ(phone->Logs().Count(LogLevel::Error), 0) << Errors(*phone);
}

// A player whose battle win is stored (the arena writes "Wins") finds the quests panel's
// WINNER PACK open, buys it, and the pack's once-a-day wait then holds the coin pack too.
TEST_F(ServicesWalk, ABattleWonOpensTheWinnerPackWhichSharesTheCoinPacksDailyWait) {
  Device& boot = net.AddDevice("phone");
  boot.Preferences().SetInt("Wins", 1);
  boot.Preferences().Save();
  Device* phone = &Launch(&boot, "MainMenu");
  ASSERT_TRUE(InTheMenu(*phone));
  ASSERT_NO_FATAL_FAILURE(Open(*phone, "QuestsButton", "QuestsPanel"));
  EXPECT_EQ(Text(*phone, "WinnerPackRequirement"), "Unlocked!");
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "WinnerPackButton"));
  SceneObject& pack = *Find(*phone, "WinnerPackPanel");
  SceneObject& offer = Child(pack, "Content");
  ASSERT_TRUE(Await([&] { return pack.ActiveInHierarchy() && PanelGroup::EffectiveAlpha(pack) == 1.0f; }));
  EXPECT_EQ(Child(offer, "PackAmount").GetComponent<Label>()->Text(), "300 Coins");
  EXPECT_EQ(Child(offer, "PackPrice").GetComponent<Label>()->Text(), "$1.99");
  const int coins = Coins(*phone);
  ASSERT_NO_FATAL_FAILURE(Click(*phone, *Child(offer, "CoinPackBuyButton").GetComponent<Button>()));
  EXPECT_EQ(Coins(*phone), coins + 300);
  ASSERT_TRUE(Await([&] { return !pack.ActiveSelf(); }));
  ASSERT_NO_FATAL_FAILURE(Close(*phone, "QuestsPanel"));
  ASSERT_NO_FATAL_FAILURE(Click(*phone, "CoinsButton"));
  net.Step(30);
  EXPECT_FALSE(Shown(*phone, "CoinPackPanel"));
  EXPECT_EQ(phone->Logs().Count(LogLevel::Info, "❌ You must wait before purchasing again!"), 1);
}

}  // namespace
}  // namespace redline::testing
