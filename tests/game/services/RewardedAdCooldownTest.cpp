// The rewarded-ad cooldown button: waiting for the toolkit, the click rules, the countdown
// text, the show outcomes and failed loads, with the scene's own listener kept.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdToolkit.h"
#include "harness/Harness.h"
#include "services/AdSettings.h"
#include "services/RewardedAdCooldown.h"
#include "services/ServicesTypes.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

using Kind = AdToolkit::Request::Kind;
// The scene's ad manager also sends requests to the same toolkit, so the counts below are narrowed
// to this placement.
constexpr const char* kRewarded = "Rewarded_Android";

// The button's scene listener hides "Marker", so every click that reached it shows.
std::string CooldownScene(bool withManager) {
  // The comma belongs to the optional manager object, so the JSON stays valid with and without it.
  // The cooldown is set to 3 s, which the frame counts in the tests rely on.
  return std::string(R"({"objects": [)") +
         (withManager ? R"({"name": "Ads", "components": [{"type": "SceneTransitionAdManager"}]},)" : "") +
         R"({"id": "Marker", "name": "Marker"},
    {"name": "AdButton", "components": [{"id": "btn", "type": "Button", "fields": {"onClick": [
        {"target": {"object": "Marker"}, "component": "SceneObject", "method": "SetActive", "arg": false}]}}]},
    {"name": "Timer", "components": [{"id": "lbl", "type": "Label"}]},
    {"name": "Cooldown", "components": [{"type": "RewardedAdCooldown", "fields": {
        "adButton": {"component": "btn"}, "timerText": {"component": "lbl"}, "cooldownTime": 3}}]}]})";
}

// Works on a single device whose toolkit answers through a scriptable provider. The references are
// taken in declaration order, each from the one before, while marker stays null until Load has
// run, so Click may not be called earlier.
struct Cooldown : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.25f;  // a second is four frames
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  AdToolkit& ads = AdToolkit::Of(d);
  TestModeAdProvider& provider = ads.Provider();
  SceneObject* marker = nullptr;

  static void SetUpTestSuite() { RegisterServicesTypes(); }
  void SetUp() override { AdSettings::Install(ads); }

  void Load(bool withManager) {
    h.AddSceneText("Menu", CooldownScene(withManager));
    h.LoadScene(d, "Menu");
    marker = Harness::FindObject(d, "Marker");
  }
  // Loaded and idle: the toolkit was started by the scene's manager.
  void LoadReady() {
    // Four frames cover the toolkit's start, the load request and its answer. The ASSERT leaves
    // just this helper when it fails, and the calling test carries on.
    Load(true);
    h.Step(4);
    ASSERT_TRUE(Component().AdLoaded());
  }
  RewardedAdCooldown& Component() { return *Harness::Find<RewardedAdCooldown>(d); }
  Button& AdButton() { return *Harness::Find<Button>(d); }
  std::string Text() { return Harness::Find<Label>(d)->Text(); }
  // The marker is switched on again first, so that one hidden by an earlier click cannot pass for
  // this one. The check would fail if the component removed the scene's listener while replacing
  // its own.
  void Click() {
    marker->SetActive(true);
    h.With(d, [&] { AdButton().Press(); });
    EXPECT_FALSE(marker->ActiveSelf()) << "the scene's listener runs on every click";
  }
  // Adds one for each request that matches both the kind and the rewarded placement, because a
  // true comparison counts as 1.
  int Rewarded(Kind kind) const {
    int n = 0;
    for (const auto& r : ads.Requests()) n += r.kind == kind && r.placement == kRewarded;
    return n;
  }
};

TEST_F(Cooldown, WaitsForTheToolkitPollingEachSecondAndLoadsAtTheFirstPollAfterItStarts) {
  // No manager is in the scene, so nothing starts the toolkit until the test does so itself.
  Load(false);
  h.Step();
  EXPECT_EQ(Text(), "Initializing Ads...");
  EXPECT_FALSE(AdButton().Interactable());
  h.Step(4);
  EXPECT_EQ(Text(), "Waiting for ads...");
  // The toolkit starts just after a poll. Polls are a second, or four frames, apart, so two frames
  // fall short of the next one and three more go past it.
  h.With(d, [&] { ads.Initialize("elsewhere", true); });
  h.Step(2);
  EXPECT_EQ(Rewarded(Kind::Load), 0) << "not before the next poll";
  h.Step(3);
  EXPECT_EQ(Rewarded(Kind::Load), 1);
  EXPECT_TRUE(d.Logs().Contains("Loading Rewarded Ad: Rewarded_Android"));
  h.Step();
  EXPECT_TRUE(d.Logs().Contains("Rewarded ad successfully loaded: Rewarded_Android"));
  EXPECT_TRUE(AdButton().Interactable());
  EXPECT_EQ(Text(), "Click to use");
}

TEST_F(Cooldown, WithTheManagerAlreadyStartedTheLoadGoesOutOnTheFirstFrame) {
  // The toolkit is started by the test and given a frame to answer before the scene exists, so the
  // component finds it ready at its first look and has no poll to wait for.
  h.With(d, [&] { ads.Initialize("elsewhere", true); });
  h.Step();
  Load(true);
  h.Step();
  EXPECT_EQ(Rewarded(Kind::Load), 1);
}

TEST_F(Cooldown, AnIdleClickStartsTheCooldownAClickDuringItShowsTheAdAndACompletedAdEndsIt) {
  LoadReady();
  Click();
  EXPECT_TRUE(d.Logs().Contains("Button clicked, starting cooldown without showing ad."));
  EXPECT_EQ(Rewarded(Kind::Show), 0);
  h.Step();
  EXPECT_EQ(Text(), "Wait 3s") << "2.75 s left, rounded up";
  // Four frames take another second off the 2.75 s, and the 1.75 s left round up to 2.
  h.Step(4);
  EXPECT_EQ(Text(), "Wait 2s");

  Click();
  EXPECT_TRUE(d.Logs().Contains("Cooldown active, showing ad instead."));
  EXPECT_EQ(Rewarded(Kind::Show), 1);
  // These frames cover the start of the ad, its completion and the load that follows. They take
  // 0.75 s, less than the 1.75 s left, so it is the completed ad that ends the cooldown and not
  // the clock.
  h.Step(3);
  EXPECT_TRUE(d.Logs().Contains("Rewarded ad started"));
  EXPECT_TRUE(d.Logs().Contains("Rewarded ad watched — skipping cooldown instantly!"));
  EXPECT_FALSE(Component().IsCooldown());
  EXPECT_EQ(Text(), "Click to use");
  EXPECT_EQ(Rewarded(Kind::Load), 2) << "every completion loads again";
  EXPECT_EQ(AdButton().onClick.CodeListenerCount(), 1u) << "each load replaces its own listener";
}

TEST_F(Cooldown, TheLastFrameOfACooldownLeavesClickToUseNeverAZeroCount) {
  LoadReady();
  Click();
  // Twelve frames of 0.25 s make exactly 3 s, and 0.25 has an exact binary form, so no rounding
  // error can shift the end by a frame.
  h.Step(12);
  EXPECT_FALSE(Component().IsCooldown());
  EXPECT_EQ(Text(), "Click to use");
}

// One way for a show to end without completing, with the log line it must leave and the text on
// the timer two frames after the second click.
struct ShowCase {
  const char* name;
  TestModeAdProvider::ShowOutcome outcome;
  const char* log;
  const char* textAfter;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

struct CooldownShows : Cooldown, ::testing::WithParamInterface<ShowCase> {};

TEST_P(CooldownShows, AShowThatDoesNotCompleteLeavesTheCooldownRunning) {
  // Set before the scene loads. The first click starts the cooldown and the second asks for the
  // ad. Three frames pass in all, leaving 2.25 s, which explains "Wait 3s" in each case.
  provider.SetDefaultShow(GetParam().outcome);
  LoadReady();
  Click();
  h.Step();
  Click();
  h.Step(2);
  EXPECT_TRUE(d.Logs().Contains(GetParam().log)) << GetParam().log;
  EXPECT_TRUE(Component().IsCooldown());
  EXPECT_EQ(Text(), GetParam().textAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, CooldownShows,
    ::testing::Values(
        ShowCase{"Skipped", {.state = AdShowCompletionState::Skipped}, "Rewarded ad not completed — cooldown continues.",
                 "Wait 3s"},
        ShowCase{"UnknownState", {.state = AdShowCompletionState::Unknown},
                 "Rewarded ad not completed — cooldown continues.", "Wait 3s"},
        // The countdown writes over the failure text on the frame after it.
        ShowCase{"ShowFails", {.failure = AdShowError::VideoPlayerError, .message = "decoder"},
                 "Error showing Rewarded Ad Unit Rewarded_Android: VideoPlayerError - decoder", "Wait 3s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cooldown, AFailedFirstLoadIsNotRetriedAndLeavesTheButtonOff) {
  provider.SetDefaultLoad({.failure = AdLoadError::NoFill, .message = "no fill"});
  Load(true);
  // Twelve frames are three seconds, time for several polls, so a retry would show up as a second
  // load request.
  h.Step(12);
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Error loading Rewarded Ad Unit Rewarded_Android: NoFill - no fill"));
  EXPECT_EQ(Text(), "Failed to load");
  EXPECT_FALSE(AdButton().Interactable());
  EXPECT_EQ(Rewarded(Kind::Load), 1);
}

TEST_F(Cooldown, AClickDuringTheCooldownWithNoAdLoadedLoadsInsteadOfShowing) {
  provider.SetDefaultShow({.state = AdShowCompletionState::Skipped});
  LoadReady();
  // Scripted after LoadReady so that the first load succeeds and the failure meets the reload that
  // follows the skipped show.
  provider.ScriptLoad(kRewarded, {.failure = AdLoadError::Timeout, .message = "slow"});
  Click();
  h.Step();
  Click();
  h.Step(3);  // skipped, and the reload after it fails
  ASSERT_FALSE(Component().AdLoaded());
  Click();
  EXPECT_TRUE(d.Logs().Contains("Ad not loaded yet, cannot show ad during cooldown."));
  EXPECT_EQ(Text(), "Loading Ad...");
  EXPECT_EQ(Rewarded(Kind::Show), 1);
  // The three loads are the first one, the failed reload after the skipped show, and the one sent
  // by the last click. That click adds no show.
  EXPECT_EQ(Rewarded(Kind::Load), 3);
}

TEST_F(Cooldown, AnswersForOtherPlacementsAreIgnored) {
  LoadReady();
  // The answers are handed straight to the component. If it ignored the placement, the failure
  // would mark the loaded ad as missing and the completion would send a second load.
  h.With(d, [&] {
    Component().OnAdFailedToLoad("Interstitial_Android", AdLoadError::NoFill, "x");
    Component().OnAdShowComplete("Interstitial_Android", AdShowCompletionState::Completed);
  });
  EXPECT_TRUE(Component().AdLoaded());
  EXPECT_EQ(Rewarded(Kind::Load), 1);
  EXPECT_EQ(Text(), "Click to use");
}

}  // namespace
}  // namespace redline::testing
