// The interstitial manager and the bare ads start-up: arrivals in "MainMenu" against the
// threshold and the provider's answers, the single kept instance, start-up with the toolkit
// already running, the 0.5 s delay on game time, and the start-up component's defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdToolkit.h"
#include "core/Time.h"
#include "harness/Harness.h"
#include "services/AdSettings.h"
#include "services/AdsInitializer.h"
#include "services/SceneTransitionAdManager.h"
#include "services/ServicesTypes.h"

namespace redline::testing {
namespace {

using Kind = AdToolkit::Request::Kind;
using Strings = std::vector<std::string>;

constexpr const char* kInterstitial = "Interstitial_Android";

// Drives one device through scene arrivals and reads the outcome from the toolkit's request list,
// the log and the kept manager. The provider decides how loads and shows end, so its answers must
// be set before the arrival that triggers them.
struct AdManagerFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.125f;  // 0.5 s is exactly four frames
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  AdToolkit& ads = AdToolkit::Of(d);
  TestModeAdProvider& provider = ads.Provider();

  static void SetUpTestSuite() { RegisterServicesTypes(); }
  void SetUp() override {
    AdSettings::Install(ads);
    h.AddSceneText("Garage", R"({"objects": []})");
    // Differs from "MainMenu" in case alone. It is there to show that the scene name is compared
    // exactly, so arriving in it does not count.
    h.AddSceneText("mainmenu", R"({"objects": []})");
    SetThreshold(2);
  }
  // "MainMenu" holds a manager, so every arrival after the first brings a copy along.
  void SetThreshold(int threshold) {
    h.AddSceneText("MainMenu", R"({"objects": [{"name": "Ads", "components": [
        {"type": "SceneTransitionAdManager", "fields": {"showAdAfterSceneReturns": )" +
                                     std::to_string(threshold) + "}}]}]}");
  }
  // Asks for the scene as game code would, with the device current, and steps one frame so that
  // the load takes place. Unlike Arrive, it stops before the delayed try, for tests that look at
  // the time in between.
  void LoadAtEndOfFrame(const std::string& scene) {
    h.With(d, [&] { d.Scenes().LoadScene(scene); });
    h.Step();
  }
  // An arrival, then a second of game time: the delayed try and the ad answers are all over.
  void Arrive(const std::string& scene) {
    LoadAtEndOfFrame(scene);
    h.Step(8);
  }
  // Instance takes no device, so it has to be read while this one is current.
  SceneTransitionAdManager* Manager() {
    return h.With(d, [] { return SceneTransitionAdManager::Instance(); });
  }
  // Adds up the information and error levels, so a caller need not know at which of them a message
  // is written. Warnings are left out.
  int Count(const std::string& text) const {
    return d.Logs().Count(LogLevel::Info, text) + d.Logs().Count(LogLevel::Error, text);
  }
  // Keeps the order of the entries and drops their levels, for a test that compares the whole log
  // as one sequence.
  Strings LogTexts() const {
    Strings out;
    for (const auto& e : d.Logs().Entries()) out.push_back(e.text);
    return out;
  }
};

// How the provider treats requests during a case. The first four describe the end of a show after
// a good load, while with LoadFails no ad is ever ready to show.
enum class Answer { Completed, Skipped, Unknown, ShowFails, LoadFails };

// The arrivals to make and what must be found after the last of them. loads includes the first
// load, so one show followed by its reload gives 2. notLoadedTries counts the attempts that found
// no ad, and log is one line that must appear.
struct SequenceCase {
  const char* name;
  int threshold;
  Strings arrivals;
  Answer answer;
  int shows;
  int count;
  int loads;
  int notLoadedTries;
  std::string log;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

struct SequenceTest : AdManagerFixture, ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, ArrivalsAgainstTheThresholdAndTheProvidersAnswer) {
  const SequenceCase& c = GetParam();
  SetThreshold(c.threshold);
  // Set up before any arrival, because the first load already goes out during the first one.
  // Completed needs nothing, as it is what the provider does by default.
  switch (c.answer) {
    case Answer::Completed: break;
    case Answer::Skipped: provider.SetDefaultShow({.state = AdShowCompletionState::Skipped}); break;
    case Answer::Unknown: provider.SetDefaultShow({.state = AdShowCompletionState::Unknown}); break;
    case Answer::ShowFails:
      provider.SetDefaultShow({.failure = AdShowError::VideoPlayerError, .message = "decoder"});
      break;
    case Answer::LoadFails: provider.SetDefaultLoad({.failure = AdLoadError::NoFill, .message = "no fill"}); break;
  }
  for (const std::string& scene : c.arrivals) Arrive(scene);

  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(ads.CountRequests(Kind::Show), c.shows);
  EXPECT_EQ(Manager()->SceneReturnCount(), c.count);
  EXPECT_EQ(ads.CountRequests(Kind::Load), c.loads);
  EXPECT_EQ(Count("Interstitial ad not loaded yet"), c.notLoadedTries);
  // The message must match the number of show requests, so an attempt that finds no ad may not
  // claim to be showing one.
  EXPECT_EQ(Count("Showing interstitial ad"), c.shows);
  EXPECT_TRUE(d.Logs().Contains(c.log)) << c.log;
}

const Strings kMenuTwice{"MainMenu", "MainMenu"};
const Strings kMenuThrice{"MainMenu", "MainMenu", "MainMenu"};

// A try is made when the count is at or above the threshold. With threshold 2 and failing shows,
// three arrivals count 1, 2 and 3: the second and third each try and reload, giving 2 shows and 3
// loads. With a failing load the same arrivals give two tries without an ad and no further load. A
// show that ends in any state sets the count to 0, so three completed arrivals end at 1.
INSTANTIATE_TEST_SUITE_P(
    Ads, SequenceTest,
    ::testing::Values(
        SequenceCase{"FirstArrivalCounts", 2, {"MainMenu"}, Answer::Completed, 0, 1, 1, 0,
                     "Returned to MainMenu. Count: 1"},
        SequenceCase{"SecondArrivalShows", 2, kMenuTwice, Answer::Completed, 1, 0, 2, 0,
                     "Ad completed: Interstitial_Android with state: Completed"},
        SequenceCase{"OtherScenesNeverCount", 2, {"MainMenu", "Garage", "mainmenu", "Garage"}, Answer::Completed, 0, 1,
                     1, 0, "Returned to MainMenu. Count: 1"},
        SequenceCase{"CountStartsAgainAfterAShow", 2, kMenuThrice, Answer::Completed, 1, 1, 2, 0,
                     "Ad showing: Interstitial_Android"},
        SequenceCase{"SkippedResetsTheCount", 2, kMenuTwice, Answer::Skipped, 1, 0, 2, 0,
                     "Ad completed: Interstitial_Android with state: Skipped"},
        SequenceCase{"UnknownStateResetsTheCount", 2, kMenuTwice, Answer::Unknown, 1, 0, 2, 0,
                     "Ad completed: Interstitial_Android with state: Unknown"},
        SequenceCase{"FailedShowReloadsAndKeepsTheCount", 2, kMenuThrice, Answer::ShowFails, 2, 3, 3, 0,
                     "Error showing Ad Interstitial_Android: VideoPlayerError - decoder"},
        SequenceCase{"FailedLoadEndsInterstitialsForTheRun", 2, kMenuThrice, Answer::LoadFails, 0, 3, 1, 2,
                     "Error loading Ad Interstitial_Android: NoFill - no fill"},
        SequenceCase{"ThresholdOneTriesAtEveryArrival", 1, kMenuTwice, Answer::Completed, 2, 0, 3, 0,
                     "Returned to MainMenu. Count: 1"},
        SequenceCase{"ThresholdZeroTriesAtEveryArrivalInTheMenuOnly", 0, {"MainMenu", "Garage", "MainMenu"},
                     Answer::Completed, 2, 0, 3, 0, "Returned to MainMenu. Count: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerFixture, StartsTheToolkitAndLoadsTheInterstitialWithItselfAsListener) {
  Arrive("MainMenu");
  SceneTransitionAdManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  const auto& r = ads.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, Kind::Initialize);
  EXPECT_EQ(r[0].gameId, AdSettings::GameId());
  EXPECT_FALSE(r[0].testMode);
  // The manager implements several listener interfaces, and each base can sit at a different
  // address inside the object. The cast gives the pointer of the interface that was handed over,
  // which is the one to compare.
  EXPECT_TRUE(r[0].ListenedBy(static_cast<AdInitializationListener*>(manager)));
  EXPECT_EQ(r[1].kind, Kind::Load);
  EXPECT_EQ(r[1].placement, kInterstitial);
  EXPECT_TRUE(r[1].ListenedBy(static_cast<AdLoadListener*>(manager)));
  // This is the whole log in order. The arrival is counted before the toolkit answers, and the
  // load follows that answer. An extra message from the manager at any point would fail the
  // comparison.
  EXPECT_EQ(LogTexts(), (Strings{"Returned to MainMenu. Count: 1",
                                 "Zorvane Ads Initialization complete (SceneTransitionAdManager)",
                                 "Loading Interstitial Ad: Interstitial_Android", "Interstitial ad loaded"}));
  EXPECT_TRUE(manager->IsAdsInitialized());
  EXPECT_TRUE(manager->InterstitialAdLoaded());
}

TEST_F(AdManagerFixture, AFailedStartLoadsNothingAndIsNotRetried) {
  // With the start failing and a threshold of 1, both arrivals reach a try and find no ad, hence
  // two messages. The second arrival also brings a copy of the manager, which must not start the
  // toolkit again.
  provider.ScriptInitialization({.failure = AdInitializationError::InternalError, .message = "offline"});
  SetThreshold(1);
  Arrive("MainMenu");
  Arrive("MainMenu");
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Zorvane Ads Initialization Failed: InternalError - offline"));
  EXPECT_FALSE(Manager()->IsAdsInitialized());
  EXPECT_EQ(ads.CountRequests(Kind::Initialize), 1);
  EXPECT_EQ(ads.CountRequests(Kind::Load), 0);
  EXPECT_EQ(Count("Interstitial ad not loaded yet"), 2);
}

TEST_F(AdManagerFixture, ACopyDestroysItselfWithoutInitialisingOrSubscribing) {
  // High enough that no ad is shown. A show would reload and reset the count, hiding what the
  // copies do to the numbers below.
  SetThreshold(10);
  Arrive("MainMenu");
  SceneTransitionAdManager* first = Manager();
  // Taken after the first manager has subscribed. A copy that subscribed and stayed so would raise
  // the number, and each arrival could then be counted twice.
  const std::size_t handlers = d.Scenes().SceneLoaded().Count();
  Arrive("Garage");  // kept across loads
  Arrive("MainMenu");
  Arrive("MainMenu");

  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(first->SceneReturnCount(), 3);
  EXPECT_EQ(Count("Returned to MainMenu. Count: 3"), 1);
  EXPECT_EQ(ads.CountRequests(Kind::Initialize), 1);
  EXPECT_EQ(ads.CountRequests(Kind::Load), 1);
  EXPECT_EQ(d.Scenes().SceneLoaded().Count(), handlers);
  EXPECT_EQ(h.With(d, [] { return Objects::FindComponents<SceneTransitionAdManager>().size(); }), 1u);
}

TEST_F(AdManagerFixture, WithTheToolkitAlreadyStartedItLoadsWithoutInitialising) {
  // The extra frame lets the toolkit finish starting before the scene brings the manager in.
  ads.Initialize("started-elsewhere", true);
  h.Step();
  LoadAtEndOfFrame("MainMenu");
  EXPECT_TRUE(Manager()->IsAdsInitialized());  // at creation, before any answer
  h.Step(2);
  EXPECT_EQ(ads.CountRequests(Kind::Initialize), 1);
  // The first request is the test's own start and the second is the manager's load. The missing
  // completion message shows that the manager did not wait for an answer to a start of its own.
  ASSERT_EQ(ads.Requests().size(), 2u);
  EXPECT_EQ(ads.Requests()[1].kind, Kind::Load);
  EXPECT_TRUE(Manager()->InterstitialAdLoaded());
  EXPECT_FALSE(d.Logs().Contains("Zorvane Ads Initialization complete"));
  EXPECT_TRUE(d.Logs().Contains("Loading Interstitial Ad: Interstitial_Android"));
}

TEST_F(AdManagerFixture, TheHalfSecondDelayIsHeldWhileTheTimeScaleIsZero) {
  // This arrival brings the count to 1 and leaves an ad loaded, so the next one reaches the
  // threshold with something to show.
  Arrive("MainMenu");
  h.With(d, [] { Time::SetScale(0.0f); });
  LoadAtEndOfFrame("MainMenu");  // count 2: the try is scheduled
  // Forty frames are five seconds of real time, ten times the delay, yet no game time passes.
  h.Step(40);
  EXPECT_EQ(ads.CountRequests(Kind::Show), 0);

  h.With(d, [] { Time::SetScale(1.0f); });
  // Three frames give 0.375 s, still short of the delay, and the fourth reaches 0.5 s exactly.
  h.Step(3);
  EXPECT_EQ(ads.CountRequests(Kind::Show), 0);
  h.Step();
  EXPECT_EQ(ads.CountRequests(Kind::Show), 1);
}

TEST_F(AdManagerFixture, AnswersForOtherPlacementsOnlyLog) {
  Arrive("MainMenu");
  SceneTransitionAdManager* manager = Manager();
  // Each answer would leave a trace if it were taken for the interstitial's own: the failed load
  // would clear the loaded flag, the completion would reset the count from 1 to 0, and both show
  // answers would load again.
  h.With(d, [&] {
    manager->OnAdFailedToLoad("Rewarded_Android", AdLoadError::Timeout, "slow");
    manager->OnAdShowComplete("Rewarded_Android", AdShowCompletionState::Completed);
    manager->OnAdShowFailure("Rewarded_Android", AdShowError::NotReady, "none");
  });
  EXPECT_TRUE(manager->InterstitialAdLoaded());
  EXPECT_EQ(manager->SceneReturnCount(), 1);
  EXPECT_EQ(ads.CountRequests(Kind::Load), 1);
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Error loading Ad Rewarded_Android: Timeout - slow"));
  EXPECT_TRUE(d.Logs().Contains("Ad completed: Rewarded_Android with state: Completed"));
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Error showing Ad Rewarded_Android: NotReady - none"));
}

// fields is the JSON object placed in the scene as it stands. gameId and testMode are what the
// toolkit must then receive.
struct InitializerCase {
  const char* name;
  std::string fields;
  std::string gameId;
  bool testMode;
};
void PrintTo(const InitializerCase& c, std::ostream* os) { *os << c.name; }

struct InitializerTest : AdManagerFixture, ::testing::WithParamInterface<InitializerCase> {};

TEST_P(InitializerTest, InitialisesOnItsFirstFrameWithoutAListener) {
  const auto& c = GetParam();
  h.AddSceneText("Boot", R"({"objects": [{"name": "Boot", "components": [{"type": "AdsInitializer", "fields": )" +
                             c.fields + "}]}]}");
  h.LoadScene(d, "Boot");
  EXPECT_TRUE(ads.Requests().empty());  // not at creation
  // The request goes out on the first frame. The answer needs one more, which is why IsInitialized
  // is checked after a second step.
  h.Step();
  ASSERT_EQ(ads.Requests().size(), 1u);
  const auto& r = ads.Requests()[0];
  EXPECT_EQ(r.kind, Kind::Initialize);
  EXPECT_EQ(r.gameId, c.gameId);
  EXPECT_EQ(r.testMode, c.testMode);
  // Nothing is told how the start ended, so the toolkit's own state is the one place to read it.
  EXPECT_FALSE(r.hadListener);
  h.Step();
  EXPECT_TRUE(ads.IsInitialized());
}

// An empty object leaves both fields at the component's defaults, which include test mode switched
// on. The second case sets both to other values, so a field that was not read from the scene would
// be noticed.
INSTANTIATE_TEST_SUITE_P(Ads, InitializerTest,
                         ::testing::Values(InitializerCase{"Defaults", "{}", "YOUR_GAME_ID", true},
                                           InitializerCase{"SetInTheScene",
                                                           R"({"gameId": "5551234", "testMode": false})", "5551234",
                                                           false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace redline::testing
