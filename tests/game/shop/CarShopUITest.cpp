// The car shop: the carousel and its stand, buying with coins, renting with two completed
// rewarded ads, the waits for the hub, disable and enable, and ad answers that outlive the shop.
#include <functional>
#include <memory>
#include <optional>

#include "ShopFixture.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "core/text/DateTime.h"
#include "core/text/TimeSpan.h"

namespace redline::testing {
namespace {

using Kind = AdToolkit::Request::Kind;
using Strings = std::vector<std::string>;
using State = AdShowCompletionState;

constexpr const char* kNotEnough = "Not enough coins! Watch 2 ads to unlock";

// Another component's listener on a shop button, added on its first frame as a click sound's is.
class ClickSound : public Component {
  REDLINE_COMPONENT(ClickSound)
 public:
  Ref<Button> button;
  int clicks = 0;
  void OnFirstFrame() override {
    button->onClick.AddListener(*this, [this] { ++clicks; });
  }
};

struct CarShop : ShopFixture {
  // The shop open over a ready hub.
  void Open(int coins) {
    StartHub(coins);
    OpenShop();
  }
};

TEST_F(CarShop, StartsAtTheSelectionAndWrapsBothWaysKeepingTheScreenOnAnEmptySlot) {
  Open(50);
  EXPECT_TRUE(Shop().IsSetup());  // inside the enable call
  EXPECT_EQ(Shop().CurrentIndex(), 0);
  EXPECT_EQ(Screen(), (Strings{"Starter", "Unlocked", "Coins: 50"}));
  EXPECT_FALSE(Visible("Buy"));
  EXPECT_TRUE(Visible("Select"));

  ASSERT_TRUE(Click("Prev"));  // from the first car to the last
  EXPECT_EQ(Shop().CurrentIndex(), 3);
  EXPECT_EQ(Screen(), (Strings{"Wagon", kNotEnough, "Coins: 50"}));
  EXPECT_TRUE(Visible("Buy"));
  EXPECT_FALSE(Visible("Select"));
  EXPECT_EQ(Shop().CurrentDisplayCar(), nullptr);  // Wagon has no model: the stand is empty

  ASSERT_TRUE(Click("Next"));  // from the last car to the first
  EXPECT_EQ(Shop().CurrentIndex(), 0);
  EXPECT_EQ(Text("CarName"), "Starter");
  ASSERT_TRUE(Click("Next"));
  EXPECT_EQ(Text("CarName"), "Hatch");

  ASSERT_TRUE(Click("Next"));  // the empty slot: the position moves, the screen stays on Hatch
  EXPECT_EQ(Shop().CurrentIndex(), 2);
  EXPECT_EQ(Screen(), (Strings{"Hatch", kNotEnough, "Coins: 50"}));
  ASSERT_NE(Shop().CurrentDisplayCar(), nullptr);
  EXPECT_EQ(Shop().CurrentDisplayCar()->Name().rfind("HatchModel", 0), 0u);
  ASSERT_TRUE(Click("Prev"));
  EXPECT_EQ(Shop().CurrentIndex(), 1);
}

TEST_F(CarShop, TheModelStandsOnTheAnchorAndSpinsAboutWorldUp) {
  Open(50);
  SceneObject* model = Shop().CurrentDisplayCar();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Parent(), &Stand());
  EXPECT_EQ(model->GetTransform().LocalPosition(), Vector3::Zero());
  EXPECT_EQ(model->GetTransform().LocalRotation(), Quaternion::Identity());

  h.Step(4);  // 30 degrees a second for a second, on top of the stand's 90 about Y
  const Quaternion expected = Quaternion::Euler({0, 120, 0});
  EXPECT_LT(Quaternion::Angle(model->GetTransform().Rotation(), expected), 0.01f);
  EXPECT_EQ(model->GetTransform().Position(), Stand().GetTransform().Position());

  // A step replaces the model; the old one goes at the end of the frame.
  ASSERT_TRUE(Click("Next"));
  h.Step();
  ASSERT_EQ(Stand().ChildCount(), 1u);
  EXPECT_EQ(Stand().Child(0).Name().rfind("HatchModel", 0), 0u);
}

TEST_F(CarShop, BuyingWithEnoughCoinsOrAskingForAnAdWithTooFew) {
  const struct {
    int coins;
    const char* price;
    Strings afterBuy;  // the screen after the buy click
    bool bought;
  } cases[] = {
      {50, kNotEnough, {"Hatch", kNotEnough, "Coins: 50"}, false},
      {150, "Price: 100", {"Hatch", "Unlocked", "Coins: 50"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    Launch();
    Open(c.coins);
    ASSERT_TRUE(Click("Next"));
    EXPECT_EQ(Text("Price"), c.price);
    const int loadsBefore = Requests(Kind::Load);

    ASSERT_TRUE(Click("Buy"));
    EXPECT_EQ(Screen(), c.afterBuy);
    EXPECT_EQ(Hub().IsCarUnlocked(Car("Hatch")), c.bought);
    EXPECT_EQ(Visible("Select"), c.bought);
    EXPECT_EQ(Visible("Buy"), !c.bought);
    EXPECT_EQ(Hub().GetSelectedCar(), Car("Starter"));  // buying does not select
    if (c.bought) {
      EXPECT_EQ(Requests(Kind::Load), loadsBefore);
      ASSERT_TRUE(Click("Select"));
      EXPECT_EQ(Hub().GetSelectedCar(), Car("Hatch"));
      On([&] { Hub().AddCoins(10); });  // the balance line follows the hub's changes
      EXPECT_EQ(Text("Coins"), "Coins: 60");
    } else {
      EXPECT_EQ(Requests(Kind::Load), loadsBefore + 1);
      EXPECT_TRUE(Ads().Requests().back().ListenedBy(static_cast<AdLoadListener*>(&Shop())));
      EXPECT_EQ(Ads().Requests().back().placement, kRewarded);
      EXPECT_EQ(Shop().AdTargetCar(), Car("Hatch"));
    }
  }
}

TEST_F(CarShop, OnlyCompletedAdsCountAndTheSecondRentsTheCarForHalfAnHour) {
  const struct {
    const char* name;
    std::vector<State> ads;
    int counted;  // the stored counter; -1: no key
    bool rented;
    Strings logs;
    int stored = -1;  // a counter stored before
  } cases[] = {
      {"one completed", {State::Completed}, 1, false, {"Watch 1 more ads to unlock Hatch."}},
      {"skipped and unknown do not count", {State::Skipped, State::Unknown}, -1, false, {}},
      {"two completed around a skip", {State::Completed, State::Skipped, State::Completed}, -1, true,
       {"Watch 1 more ads to unlock Hatch.", "Hatch unlocked via ads!"}},
      {"a counter at the int32 maximum saturates", {State::Completed}, -1, true, {"Hatch unlocked via ads!"}, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    if (c.stored >= 0) Prefs().SetInt("AdsWatched_Hatch", c.stored);
    Open(50);
    ASSERT_TRUE(Click("Next"));
    d->Logs().Clear();
    for (State state : c.ads) {
      WatchAd(state);
      EXPECT_FALSE(Shop().AdTargetCar());  // every completion clears it
    }
    EXPECT_EQ(Prefs().GetInt("AdsWatched_Hatch", -1), c.counted);
    EXPECT_EQ(Hub().IsCarUnlocked(Car("Hatch")), c.rented);
    EXPECT_EQ(Hub().Coins(), 50);
    Strings logs;
    for (const auto& e : d->Logs().Entries())
      if (e.text.find("Hatch") != std::string::npos && e.level == LogLevel::Info) logs.push_back(e.text);
    EXPECT_EQ(logs, c.logs);
    if (c.rented) {
      EXPECT_EQ(Screen(), (Strings{"Hatch", "Unlocked", "Coins: 50"}));
      EXPECT_TRUE(Visible("Select"));
      EXPECT_FALSE(Visible("Buy"));
      const double end = h.Clock().UtcNow().AddMinutes(30).ToOleDate();
      EXPECT_NEAR(Hub().AdUnlockedCars().at("Hatch"), end, 1e-6);
      // Killed now, the phone comes back from the rental's flush: no count is left over in it.
      d = &h.Relaunch(*d);
      EXPECT_FALSE(Prefs().HasKey("AdsWatched_Hatch"));
      EXPECT_NE(Prefs().GetString("AdUnlockedCars").find("Hatch:"), std::string::npos);
    }
  }
}

TEST_F(CarShop, LoadAndShowFailuresLogAndKeepTheTargetForTheNextClick) {
  Open(50);
  ASSERT_TRUE(Click("Next"));
  Provider().ScriptLoad(kRewarded, {.failure = AdLoadError::NoFill, .message = "no ad to give"});
  ASSERT_TRUE(Click("Buy"));
  AnswerAds();
  EXPECT_TRUE(Logged(LogLevel::Error, "Ad failed to load: no ad to give"));
  EXPECT_EQ(Shop().AdTargetCar(), Car("Hatch"));

  Provider().ScriptShow(kRewarded, {.failure = AdShowError::VideoPlayerError, .message = "the player broke"});
  ASSERT_TRUE(Click("Buy"));
  AnswerAds();
  EXPECT_TRUE(Logged(LogLevel::Error, "Ad failed to show: the player broke"));
  EXPECT_EQ(Shop().AdTargetCar(), Car("Hatch"));
  EXPECT_FALSE(Prefs().HasKey("AdsWatched_Hatch"));

  // The player steps on while the next ad plays: the car asked for is the one counted.
  Provider().ScriptShow(kRewarded, {});
  ASSERT_TRUE(Click("Buy"));
  ASSERT_TRUE(Click("Next"));
  ASSERT_TRUE(Click("Next"));
  AnswerAds();
  EXPECT_EQ(Prefs().GetInt("AdsWatched_Hatch"), 1);
  EXPECT_FALSE(Prefs().HasKey("AdsWatched_Wagon"));
}

TEST_F(CarShop, ARentalThatRanOutShowsTheCarLockedAgainAndTheCountStartsOver) {
  Open(50);
  ASSERT_TRUE(Click("Next"));
  WatchAd(State::Completed);
  WatchAd(State::Completed);
  ASSERT_EQ(Text("Price"), "Unlocked");

  h.Clock().Advance(TimeSpan::FromMinutes(31));
  ASSERT_TRUE(Click("Prev"));
  ASSERT_TRUE(Click("Next"));  // the redraw finds the rental over and drops it
  EXPECT_EQ(Screen(), (Strings{"Hatch", kNotEnough, "Coins: 50"}));
  EXPECT_TRUE(Visible("Buy"));
  EXPECT_FALSE(Visible("Select"));
  EXPECT_EQ(Hub().AdUnlockedCars().count("Hatch"), 0u);
  EXPECT_EQ(Prefs().GetString("AdUnlockedCars"), "");

  d->Logs().Clear();
  WatchAd(State::Completed);
  EXPECT_TRUE(Logged(LogLevel::Info, "Watch 1 more ads to unlock Hatch."));
  EXPECT_FALSE(Hub().IsCarUnlocked(Car("Hatch")));
}

TEST_F(CarShop, DisablingAndEnablingHooksOnceAndLeavesOtherListenersOnTheButtons) {
  Open(50);
  ClickSound& sound = On([&]() -> ClickSound& { return Objects::Create("Sound").AddComponent<ClickSound>(); });
  sound.button = Ref<Button>::FromRaw(&ButtonNamed("Next"));
  h.Step();
  SceneObject& shopObject = Shop().Object();
  const std::size_t coinHandlers = On([] { return CarManager::OnCoinsChanged().Count(); });

  const struct {
    const char* name;
    std::function<void(bool)> turn;
  } ways[] = {
      {"the component", [&](bool on) { On([&] { Shop().SetEnabled(on); }); }},
      {"its object", [&](bool on) { On([&] { shopObject.SetActive(on); }); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.turn(false);
    h.Step();
    EXPECT_FALSE(Shop().IsSetup());
    EXPECT_EQ(Stand().ChildCount(), 0u);
    EXPECT_EQ(On([] { return CarManager::OnCoinsChanged().Count(); }), coinHandlers - 1);
    EXPECT_EQ(ButtonNamed("Buy").onClick.CodeListenerCount(), 0u);
    EXPECT_EQ(ButtonNamed("Next").onClick.CodeListenerCount(), 1u);  // the other component's

    way.turn(true);
    EXPECT_TRUE(Shop().IsSetup());
    EXPECT_EQ(Stand().ChildCount(), 1u);
    EXPECT_EQ(On([] { return CarManager::OnCoinsChanged().Count(); }), coinHandlers);
    EXPECT_EQ(ButtonNamed("Next").onClick.CodeListenerCount(), 2u);
    const int before = Shop().CurrentIndex();
    const int soundsBefore = sound.clicks;
    ASSERT_TRUE(Click("Next"));
    EXPECT_EQ(Shop().CurrentIndex(), before + 1);  // one step, not two
    EXPECT_EQ(sound.clicks, soundsBefore + 1);
    ASSERT_TRUE(Click("Prev"));
  }
}

TEST_F(CarShop, AnAdCompletedAfterTheShopClosedIsStillCreditedWithoutARedraw) {
  const struct {
    const char* name;
    bool beforeTheLoadAnswers;
    bool destroy;  // else only disabled
  } cases[] = {
      {"shop left before the load answered", true, true},
      {"shop left while the ad played", false, true},
      {"shop disabled while the ad played", false, false},
  };
  h.AddSceneText("Empty", R"({"objects": []})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    Open(50);
    ASSERT_TRUE(Click("Next"));
    WatchAd(State::Completed);  // one ad counted already
    Provider().ScriptShow(kRewarded, {.completeFrames = std::nullopt});  // the player is watching
    const std::weak_ptr<Component> shop = Shop().weak_from_this();
    const auto close = [&] {
      if (c.destroy) {
        On([&] { d->Scenes().LoadScene("Empty"); });
      } else {
        On([&] { Shop().SetEnabled(false); });
      }
    };
    ASSERT_TRUE(Click("Buy"));
    if (c.beforeTheLoadAnswers) close();
    ASSERT_TRUE(h.RunUntil([&] { return Provider().CurrentShow() && Provider().CurrentShow()->started; }, 5));
    if (!c.beforeTheLoadAnswers) close();
    h.Step();
    Provider().FinishShow(State::Completed);
    AnswerAds();
    h.Step();

    EXPECT_TRUE(Hub().IsCarUnlocked(Car("Hatch")));
    EXPECT_FALSE(Prefs().HasKey("AdsWatched_Hatch"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Hatch unlocked via ads!"));
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
    if (c.destroy) {
      EXPECT_TRUE(shop.expired());  // the toolkit let go with the last answer
    } else {
      EXPECT_EQ(Stand().ChildCount(), 0u);  // no model built on a closed shop's stand
      EXPECT_EQ(Text("Price"), kNotEnough);
      On([&] { Shop().SetEnabled(true); });
      EXPECT_EQ(Text("Price"), "Unlocked");
    }
  }
}

TEST_F(CarShop, OpenedBeforeTheHubIsReadyItShowsNothingUntilOnReadyThenStartsAtTheSelection) {
  // A returning player whose selection is Hatch; the cloud load is still on its way.
  Prefs().SetInt("Coins", 150);
  Prefs().SetString("UnlockedCars", "Starter|Hatch");
  Prefs().SetString("SelectedCar", "Hatch");
  Prefs().SetInt("IsFirstTime", 1);
  services->SetSignedIn("player-1");
  services->Script(FakeOperation::LoadAllEntries, FakeReply::Manual());
  h.AddSceneText("Hub", HubScene(100));
  h.LoadScene(*d, "Hub");
  OpenShop();
  h.Step(20);  // well past the 3 s wait: the hub is there, only not ready
  ASSERT_FALSE(Hub().IsReady());
  EXPECT_FALSE(Shop().IsSetup());
  EXPECT_EQ(Screen(), (Strings{"-", "-", "-"}));
  EXPECT_EQ(Stand().ChildCount(), 0u);
  EXPECT_EQ(ButtonNamed("Next").onClick.CodeListenerCount(), 0u);
  EXPECT_FALSE(Logged(LogLevel::Error, "[CarShopUI] CarManager instance not found."));

  // Closing and opening the shop meanwhile leaves one wait for OnReady, not two.
  const std::size_t readyHandlers = On([] { return CarManager::OnReady().Count(); });
  On([&] { Shop().SetEnabled(false); });
  On([&] { Shop().SetEnabled(true); });
  EXPECT_EQ(On([] { return CarManager::OnReady().Count(); }), readyHandlers);

  services->Release(services->Pending(FakeOperation::LoadAllEntries).at(0));
  h.Step();
  ASSERT_TRUE(Hub().IsReady());
  EXPECT_TRUE(Shop().IsSetup());
  EXPECT_EQ(Shop().CurrentIndex(), 1);
  EXPECT_EQ(Screen(), (Strings{"Hatch", "Unlocked", "Coins: 150"}));
  EXPECT_EQ(On([] { return CarManager::OnReady().Count(); }), readyHandlers - 1);  // it let go of OnReady
  ASSERT_TRUE(Click("Next"));
  EXPECT_EQ(Shop().CurrentIndex(), 2);
}

TEST_F(CarShop, WaitsThreeSecondsOfGameTimeForAHub) {
  h.AddSceneText("Hub", HubScene(100));
  const struct {
    const char* name;
    bool hubComes;  // with the last frame of the wait
  } cases[] = {{"a hub arriving within the wait", true}, {"no hub", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch();
    OpenShop();
    On([] { Time::SetScale(0.0f); });
    h.Step(40);  // the wait stands still at a time scale of 0
    On([] { Time::SetScale(1.0f); });
    h.Step(10);
    if (c.hubComes) On([&] { d->Scenes().LoadNow("Hub", SceneLoadMode::Additive); });
    h.Step();
    EXPECT_FALSE(Logged(LogLevel::Error, "[CarShopUI] CarManager instance not found."));
    h.Step();
    EXPECT_EQ(Shop().IsSetup(), c.hubComes);
    EXPECT_EQ(d->Logs().Count(LogLevel::Error, "[CarShopUI] CarManager instance not found."), c.hubComes ? 0 : 1);
    EXPECT_EQ(ButtonNamed("Buy").onClick.CodeListenerCount(), c.hubComes ? 1u : 0u);
  }

  // Closed and opened again during the wait, the shop waits once more, not twice at once.
  Launch();
  OpenShop();
  h.Step(4);
  On([&] { Shop().SetEnabled(false); });
  h.Step();
  On([&] { Shop().SetEnabled(true); });
  h.Step(11);
  EXPECT_FALSE(Logged(LogLevel::Error, "[CarShopUI] CarManager instance not found."));
  h.Step(10);
  EXPECT_EQ(d->Logs().Count(LogLevel::Error, "[CarShopUI] CarManager instance not found."), 1);
}

}  // namespace
}  // namespace redline::testing
