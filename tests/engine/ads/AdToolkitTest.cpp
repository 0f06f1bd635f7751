// The ad toolkit with its test-mode provider: the initialise, load and show sequences with
// scripted outcomes, the running show a window's card finishes, weak listeners, and answers
// that never come from inside a request.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdToolkit.h"
#include "core/Errors.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "harness/Harness.h"

namespace redline::testing {
namespace {

using Outcome = TestModeAdProvider;

// Writes down every answer as text, with the frame it came in. Requests that the test makes
// are wrapped in a guard; an answer arriving inside one is written as "re-entered".
class Recorder : public AdInitializationListener, public AdLoadListener, public AdShowListener {
 public:
  // Keeps a reference to the caller's flag rather than a copy, because Add has to see its value at
  // the moment of each answer. The flag must outlive the recorder.
  explicit Recorder(const bool& insideRequest) : insideRequest_(insideRequest) {}

  std::vector<std::string> entries;
  std::vector<std::int64_t> frames;
  std::function<void(const std::string&)> then;  // runs after each answer

  void OnInitializationComplete() override { Add("init complete"); }
  void OnInitializationFailed(AdInitializationError e, const std::string& m) override {
    Add(std::string("init failed ") + AdResultName(e) + ": " + m);
  }
  void OnAdLoaded(const std::string& p) override { Add("loaded " + p); }
  void OnAdFailedToLoad(const std::string& p, AdLoadError e, const std::string& m) override {
    Add("load failed " + p + " " + AdResultName(e) + ": " + m);
  }
  void OnAdShowFailure(const std::string& p, AdShowError e, const std::string& m) override {
    Add("show failed " + p + " " + AdResultName(e) + ": " + m);
  }
  void OnAdShowStart(const std::string& p) override { Add("start " + p); }
  void OnAdShowClick(const std::string& p) override { Add("click " + p); }
  void OnAdShowComplete(const std::string& p, AdShowCompletionState s) override {
    Add("complete " + p + " " + AdResultName(s));
  }

 private:
  // The entry and its frame are stored before the callback runs, so a callback that looks at the
  // list already finds the current answer in it and can count it.
  void Add(std::string entry) {
    if (insideRequest_) entry = "re-entered: " + entry;
    entries.push_back(entry);
    frames.push_back(Time::FrameCount());
    if (then) then(entries.back());
  }
  const bool& insideRequest_;
};

// A listener that is a component, given by reference.
class ListenerComponent : public Component, public AdLoadListener {
  REDLINE_COMPONENT(ListenerComponent)
 public:
  std::vector<std::string> entries;
  // Makes the loaded callback throw before it records anything, to stand for a listener that fails
  // in the middle of an answer.
  bool throwOnLoaded = false;
  void OnAdLoaded(const std::string& p) override {
    if (throwOnLoaded) throw MissingReferenceError("the label is gone");
    entries.push_back("loaded " + p);
  }
  void OnAdFailedToLoad(const std::string& p, AdLoadError, const std::string&) override {
    entries.push_back("load failed " + p);
  }
};

// Member order matters here: the harness comes first because the device, toolkit and provider
// references are taken from it in turn, and the flag comes before the listener that is bound to
// it.
struct AdFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  AdToolkit& ads = AdToolkit::Of(d);
  TestModeAdProvider& provider = ads.Provider();
  bool insideRequest = false;
  std::shared_ptr<Recorder> listener = std::make_shared<Recorder>(insideRequest);

  // Only these two placements exist. The tests use "Trailer" and the empty string as unknown ones,
  // so neither may be added here.
  void SetUp() override {
    provider.AddPlacement("Video");
    provider.AddPlacement("Banner");
  }
  template <class F>
  void Request(F&& f) {
    // The flag is up just while the request call itself runs, so an answer given synchronously is
    // written as "re-entered" and fails the text comparison. Do not nest calls: the inner one
    // would lower the flag for the rest of the outer one.
    insideRequest = true;
    f();
    insideRequest = false;
  }
  // Passes no listener, so no "init complete" entry gets into the recorder and tests can compare
  // their load and show answers directly.
  void Initialize() {
    Request([&] { ads.Initialize("game-1", true); });
    h.Step();
  }
  // Steps a single frame, which is enough for the default outcome. A load scripted with more
  // frames needs further steps from the test before its answer comes.
  void Load(const std::string& placement) {
    Request([&] { ads.Load(placement, listener); });
    h.Step();
  }
  // Unlike Load, this does not step, so a test can look at the provider between the request and
  // the start of the show.
  void Show(const std::string& placement) {
    Request([&] { ads.Show(placement, listener); });
  }
  // Hands over the answers so far and leaves the recorder empty, so the next expectation covers
  // just what arrived since. The frame list is cleared too, to keep it in line with the entries.
  std::vector<std::string> Take() {
    listener->frames.clear();
    return std::exchange(listener->entries, {});
  }
};

using Strings = std::vector<std::string>;

TEST_F(AdFixture, InitialisationAnswersEveryRequestOnceItEndsAndTheFirstIdWins) {
  // Three frames leave room to ask again while the first attempt is still under way.
  provider.ScriptInitialization({.frames = 3});
  auto second = std::make_shared<Recorder>(insideRequest);
  Request([&] {
    ads.Initialize("first", false, listener);
    ads.Initialize("second", true);  // no listener
  });
  // Two of the three frames pass, so the request below joins a running initialisation. It is then
  // answered after one frame of its own, together with the first request.
  h.Step(2);
  Request([&] { ads.Initialize("third", true, second); });
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_TRUE(provider.IsInitializing());
  EXPECT_TRUE(listener->entries.empty());

  h.Step();
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(listener->entries, Strings{"init complete"});
  EXPECT_EQ(second->entries, Strings{"init complete"});
  // The provider keeps both arguments of the request that began the initialisation: the id "first"
  // and test mode false, although the two later requests asked for true.
  EXPECT_EQ(provider.GameId(), "first");
  EXPECT_FALSE(provider.TestMode());

  // Asked again once initialised: answered on the next frame, nothing re-initialised.
  Request([&] { ads.Initialize("late", true, second); });
  h.Step();
  EXPECT_EQ(second->entries, (Strings{"init complete", "init complete"}));
  EXPECT_EQ(provider.GameId(), "first");
  // Extra frames give a repeated answer time to show up. The first listener must still have its
  // single entry.
  h.Step(5);
  EXPECT_EQ(listener->entries.size(), 1u);
}

// Describes one way for initialisation to fail. Without a script the provider uses its default
// outcome, so the failure has to come from the game id itself.
struct FailedInitCase {
  const char* name;
  std::string gameId;
  std::optional<Outcome::InitializationOutcome> script;
  std::string expected;
};
void PrintTo(const FailedInitCase& c, std::ostream* os) { *os << c.name; }

struct FailedInitTest : AdFixture, ::testing::WithParamInterface<FailedInitCase> {};

TEST_P(FailedInitTest, FailsEveryWaitingRequestThenAnotherAttemptMaySucceed) {
  const auto& c = GetParam();
  if (c.script) provider.ScriptInitialization(*c.script);
  auto waiting = std::make_shared<Recorder>(insideRequest);
  Request([&] {
    ads.Initialize(c.gameId, true, listener);
    // This id is valid, yet the request joins the attempt already begun with the case's id and so
    // must receive the same failure text.
    ads.Initialize("other", true, waiting);
  });
  h.Step();
  EXPECT_EQ(listener->entries, Strings{c.expected});
  EXPECT_EQ(waiting->entries, Strings{c.expected});
  EXPECT_FALSE(ads.IsInitialized());

  // A scripted failure is used up by one attempt, so this one gets the default outcome. The id of
  // the failed attempt does not stick either: "retry" replaces it.
  Request([&] { ads.Initialize("retry", false, listener); });
  h.Step();
  EXPECT_EQ(listener->entries.back(), "init complete");
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(provider.GameId(), "retry");
}

INSTANTIATE_TEST_SUITE_P(
    Ads, FailedInitTest,
    ::testing::Values(
        FailedInitCase{"Scripted", "game-1",
                       Outcome::InitializationOutcome{.failure = AdInitializationError::AdBlockerDetected,
                                                      .message = "blocked"},
                       "init failed AdBlockerDetected: blocked"},
        FailedInitCase{"EmptyGameId", "", std::nullopt, "init failed InvalidArgument: The game id is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// One load request and its single answer. The last field is what IsLoaded must say afterwards
// about the case's own placement.
struct LoadCase {
  const char* name;
  bool initialize;
  std::string placement;
  std::optional<Outcome::LoadOutcome> script;
  std::string expected;
  bool loaded;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

struct LoadTest : AdFixture, ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, AnswersOnTheNextFrame) {
  const auto& c = GetParam();
  if (c.initialize) Initialize();
  // The script has to be in place before the request, because Load also steps the frame in which
  // the answer is expected.
  if (c.script) provider.ScriptLoad(c.placement, *c.script);
  Load(c.placement);
  EXPECT_EQ(Take(), Strings{c.expected});
  EXPECT_EQ(provider.IsLoaded(c.placement), c.loaded);
  EXPECT_FALSE(provider.IsLoaded("Banner"));  // per placement
}

// The expected text for the empty placement has two spaces in a row, because the recorder writes
// the empty name between them.
INSTANTIATE_TEST_SUITE_P(
    Ads, LoadTest,
    ::testing::Values(
        LoadCase{"BeforeInitialisation", false, "Video", std::nullopt,
                 "load failed Video InitializeFailed: The ad toolkit is not initialised", false},
        LoadCase{"UnknownPlacement", true, "Trailer", std::nullopt,
                 "load failed Trailer InvalidArgument: Unknown placement 'Trailer'", false},
        LoadCase{"EmptyPlacement", true, "", std::nullopt, "load failed  InvalidArgument: Unknown placement ''",
                 false},
        LoadCase{"NoFill", true, "Video",
                 Outcome::LoadOutcome{.failure = AdLoadError::NoFill, .message = "nothing to show"},
                 "load failed Video NoFill: nothing to show", false},
        LoadCase{"Loaded", true, "Video", std::nullopt, "loaded Video", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, ScriptedLoadsComeInOrderAfterTheirDelayThenTheDefault) {
  Initialize();
  // Outcomes queue up per placement and each load takes the oldest. The first needs three frames:
  // Load steps one, the next step makes two with no answer yet, and the third brings "loaded
  // Video".
  provider.ScriptLoad("Video", {.frames = 3});
  provider.ScriptLoad("Video", {.failure = AdLoadError::Timeout, .message = "slow"});
  Load("Video");
  h.Step();
  EXPECT_TRUE(listener->entries.empty());
  EXPECT_FALSE(provider.IsLoaded("Video"));
  h.Step();
  EXPECT_EQ(Take(), Strings{"loaded Video"});
  EXPECT_TRUE(provider.IsLoaded("Video"));

  Load("Video");  // a failed reload leaves the placement unloaded
  EXPECT_EQ(Take(), Strings{"load failed Video Timeout: slow"});
  EXPECT_FALSE(provider.IsLoaded("Video"));
  // Both scripts are used up by now, so these two loads get the default outcome and are each
  // answered on the next frame.
  Load("Video");
  Load("Video");  // loading a loaded placement reports loaded again
  EXPECT_EQ(Take(), (Strings{"loaded Video", "loaded Video"}));
}

// The load flag and the final loaded state both concern "Video", even in the case that asks to
// show another placement.
struct ShowCase {
  const char* name;
  bool initialize;
  bool load;
  std::string placement;
  std::optional<Outcome::ShowOutcome> script;
  Strings expected;
  bool loadedAfter;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

struct ShowTest : AdFixture, ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, GivesOneFailureOrAStartThenACompletion) {
  const auto& c = GetParam();
  if (c.initialize) Initialize();
  if (c.load) Load("Video");
  if (c.script) provider.ScriptShow("Video", *c.script);
  // Drops the answer to the load, so that the comparison below sees the show's answers alone.
  Take();
  Show(c.placement);
  // Five frames leave room for the start and for the longest scripted run in the table, which is
  // three frames.
  h.Step(5);
  EXPECT_EQ(Take(), c.expected);
  EXPECT_EQ(provider.IsLoaded("Video"), c.loadedAfter);
  EXPECT_FALSE(provider.IsShowing());
}

// A show that starts uses up the ad however it ends, so Completed, Skipped and Unknown all leave
// nothing loaded. A show that fails leaves a loaded ad as it was.
INSTANTIATE_TEST_SUITE_P(
    Ads, ShowTest,
    ::testing::Values(
        ShowCase{"NotInitialised", false, false, "Video", std::nullopt,
                 {"show failed Video NotInitialized: The ad toolkit is not initialised"}, false},
        ShowCase{"NotLoaded", true, false, "Video", std::nullopt,
                 {"show failed Video NotReady: No ad is loaded for 'Video'"}, false},
        ShowCase{"UnknownPlacement", true, true, "Trailer", std::nullopt,
                 {"show failed Trailer InvalidArgument: Unknown placement 'Trailer'"}, true},
        ShowCase{"ScriptedFailureKeepsTheAd", true, true, "Video",
                 Outcome::ShowOutcome{.failure = AdShowError::VideoPlayerError, .message = "decoder"},
                 {"show failed Video VideoPlayerError: decoder"}, true},
        ShowCase{"Completed", true, true, "Video", std::nullopt, {"start Video", "complete Video Completed"}, false},
        ShowCase{"ClickedAndSkipped", true, true, "Video",
                 Outcome::ShowOutcome{.click = true, .state = AdShowCompletionState::Skipped},
                 {"start Video", "click Video", "complete Video Skipped"}, false},
        ShowCase{"UnknownState", true, true, "Video",
                 Outcome::ShowOutcome{.completeFrames = 3, .state = AdShowCompletionState::Unknown},
                 {"start Video", "complete Video Unknown"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, AStartedShowTakesTheAdAndBlocksOtherShowsUntilItCompletes) {
  Initialize();
  Load("Video");
  Load("Banner");
  Take();
  // A run of two frames keeps this show on screen long enough for the Banner request to fall in
  // the middle of it.
  provider.ScriptShow("Video", {.completeFrames = 2});
  Show("Video");
  // The ad is taken as soon as the show is requested, one frame before its start is answered.
  EXPECT_FALSE(provider.IsLoaded("Video"));
  h.Step();
  // Banner has an ad loaded, so the running show is the sole reason for this failure. Its answer
  // also arrives before the Video show completes.
  Show("Banner");
  h.Step(3);
  EXPECT_EQ(Take(), (Strings{"start Video", "show failed Banner AlreadyShowing: Another ad is showing",
                             "complete Video Completed"}));
  EXPECT_TRUE(provider.IsLoaded("Banner"));  // a failure never drops a loaded ad

  Show("Video");  // the ad was used up
  // The refused show left Banner loaded, so it can start now. The failing Video request just
  // before it does not occupy the provider, or this one would get AlreadyShowing.
  Show("Banner");
  h.Step(3);
  EXPECT_EQ(Take(), (Strings{"show failed Video NotReady: No ad is loaded for 'Video'", "start Banner",
                             "complete Banner Completed"}));
}

TEST_F(AdFixture, AShowWithoutAnEndRunsUntilTheCardFinishesIt) {
  // An empty completeFrames means that no end is scheduled. It is set as the default rather than
  // as a script, so it holds for both shows in this test.
  provider.SetDefaultShow({.completeFrames = std::nullopt});
  Initialize();
  Load("Video");
  Take();
  // With no show running there is nothing to click or finish, and both calls report that by
  // returning false.
  EXPECT_FALSE(provider.ClickShow());
  EXPECT_FALSE(provider.FinishShow(AdShowCompletionState::Completed));

  Show("Video");
  // A show is current from the moment it is requested, but counts as started only once its start
  // has been answered.
  ASSERT_TRUE(provider.CurrentShow().has_value());
  EXPECT_FALSE(provider.CurrentShow()->started);
  EXPECT_FALSE(provider.ClickShow());  // nothing on screen yet
  // Sixty frames would be ample for a scheduled end to arrive, so a lone start entry shows that
  // none was set.
  h.Step(60);
  EXPECT_EQ(Take(), Strings{"start Video"});
  EXPECT_TRUE(provider.CurrentShow()->started);
  EXPECT_EQ(provider.CurrentShow()->placement, "Video");

  EXPECT_TRUE(provider.ClickShow());
  EXPECT_TRUE(provider.FinishShow(AdShowCompletionState::Skipped));
  EXPECT_FALSE(provider.FinishShow(AdShowCompletionState::Completed));  // already on its way
  // Click and finish are accepted at once, but their answers wait for the next frame, where they
  // come out in the order they were made.
  EXPECT_TRUE(listener->entries.empty());
  h.Step();
  EXPECT_EQ(Take(), (Strings{"click Video", "complete Video Skipped"}));
  EXPECT_FALSE(provider.IsShowing());

  // Finished before its start was answered: the start still comes first.
  Load("Video");
  Take();
  Show("Video");
  // Unlike a click, a finish is accepted before the show has started. It is kept until the start
  // has been answered.
  EXPECT_TRUE(provider.FinishShow(AdShowCompletionState::Completed));
  h.Step(3);
  EXPECT_EQ(Take(), (Strings{"start Video", "complete Video Completed"}));
}

TEST_F(AdFixture, RequestsFromListenersAreAnsweredOnALaterFrameNeverInsideTheCall) {
  Initialize();
  // Like the shop: show as soon as loaded, and load again once the show is over.
  listener->then = [&](const std::string& entry) {
    // The size check matches just the first load. The second "loaded Video" is the fourth entry,
    // so the chain ends there instead of showing and loading for ever.
    if (entry == "loaded Video" && listener->entries.size() == 1) {
      // Answers arrive during a step, when the flag is down, so the callback has to raise it again
      // around its own request.
      Request([&] { ads.Show("Video", listener); });
    } else if (entry.starts_with("complete")) {
      Request([&] { ads.Load("Video", listener); });
    }
  };
  // The frame count is read with the device current, because the recorder's own readings are taken
  // while that device runs.
  const std::int64_t before = h.With(d, [] { return Time::FrameCount(); });
  Request([&] { ads.Load("Video", listener); });
  h.Step(5);
  EXPECT_EQ(listener->entries, (Strings{"loaded Video", "start Video", "complete Video Completed", "loaded Video"}));
  // Each link of the chain costs one frame: the load asked for at frame n is answered at n + 1,
  // the show starts at n + 2 and completes at n + 3, and the second load is answered at n + 4.
  EXPECT_EQ(listener->frames, (std::vector<std::int64_t>{before + 1, before + 2, before + 3, before + 4}));
}

TEST_F(AdFixture, ListenersAreHeldWeaklyAndOneThatThrowsDoesNotStopTheOthers) {
  Initialize();
  auto gone = std::make_shared<Recorder>(insideRequest);
  SceneObject* object = nullptr;
  ListenerComponent* thrower = nullptr;
  ListenerComponent* component = nullptr;
  h.With(d, [&] {
    object = &Objects::Create("Shop");
    component = &object->AddComponent<ListenerComponent>();
    thrower = &Objects::Create("Broken").AddComponent<ListenerComponent>();
    thrower->throwOnLoaded = true;
  });
  // Two frames of delay let the component's object disappear before the answers are due. With one
  // frame, that order would not be tested.
  provider.SetDefaultLoad({.frames = 2});
  Request([&] {
    ads.Load("Video", gone);
    ads.Load("Video", *component);
    // The thrower is asked for before the recorder, so the recorder's entry at the end proves that
    // the exception did not stop later answers.
    ads.Load("Video", *thrower);
    ads.Load("Video", listener);
  });
  // The cast selects the AdLoadListener base. With several base classes, its address can differ
  // from that of the whole object, and the comparison needs matching pointers.
  EXPECT_TRUE(ads.Requests().back().ListenedBy(static_cast<AdLoadListener*>(listener.get())));
  // The last four requests are gone, component, thrower and listener, so the third from the end is
  // the component's.
  EXPECT_TRUE(ads.Requests()[ads.Requests().size() - 3].ListenedBy(static_cast<AdLoadListener*>(component)));
  const std::weak_ptr<Recorder> goneWatch = gone;
  const std::weak_ptr<Component> componentWatch = component->weak_from_this();
  gone.reset();
  EXPECT_TRUE(goneWatch.expired());  // the toolkit holds no strong handle
  h.With(d, [&] { Objects::Destroy(*object); });
  h.Step(2);  // the object goes at the end of the first frame, before the answers
  EXPECT_TRUE(componentWatch.expired());
  EXPECT_EQ(listener->entries, Strings{"loaded Video"});
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Error in ListenerComponent.OnAdLoaded: the label is gone"));
}

TEST_F(AdFixture, AKeptListenerHearsItsAnswersAfterItsOwnerLetGoAndIsReleasedAfterTheLast) {
  Initialize();
  Load("Video");
  auto kept = std::make_shared<Recorder>(insideRequest);
  const std::weak_ptr<Recorder> watch = kept;
  // Moves the test's only strong handle into the toolkit. From here on the recorder lives just as
  // long as the toolkit keeps it.
  Request([&] { ads.ShowKeepingListener("Video", std::move(kept)); });
  h.Step();
  // Stops the test if the recorder has gone, since the next line would otherwise dereference an
  // empty pointer. The start alone must not release it, because the completion is still to come.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->entries, Strings{"start Video"});
  h.Step();
  EXPECT_TRUE(watch.expired());  // let go with its completion
}

TEST_F(AdFixture, AGivenListenerMustBeALiveComponent) {
  Recorder plain(insideRequest);
  // A plain reference gives no ownership, and this recorder is not a component, so the overload
  // refuses it in the call itself instead of failing later, when the answer is due.
  EXPECT_THROW(ads.Load("Video", static_cast<AdLoadListener&>(plain)), PlatformError);
}

TEST_F(AdFixture, EverythingRunsAtTimeScaleZeroAndTheScaleIsLeftAlone) {
  // Set before the first request, so that initialisation, load and show all have to get through
  // with game time standing still.
  h.With(d, [] { Time::SetScale(0.0f); });
  Initialize();
  Load("Video");
  Show("Video");
  h.Step(3);
  EXPECT_EQ(Take(), (Strings{"loaded Video", "start Video", "complete Video Completed"}));
  EXPECT_EQ(h.With(d, [] { return Time::Scale(); }), 0.0f);
}

TEST_F(AdFixture, RequestsAreRecordedWithTheirArgumentsAndListener) {
  // No frame is stepped in this test: requests are recorded when they are made, whether or not
  // they would succeed. The load and the show here come before initialisation has ended.
  Request([&] {
    ads.Initialize("game-9", true);
    ads.Load("Video", listener);
    // An empty weak pointer picks the overload that takes a listener, yet must be recorded as
    // having none.
    ads.Show("Banner", std::weak_ptr<AdShowListener>());
  });
  using Kind = AdToolkit::Request::Kind;
  const auto& r = ads.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, Kind::Initialize);
  EXPECT_EQ(r[0].gameId, "game-9");
  EXPECT_TRUE(r[0].testMode);
  EXPECT_FALSE(r[0].hadListener);
  EXPECT_EQ(r[1].kind, Kind::Load);
  EXPECT_EQ(r[1].placement, "Video");
  EXPECT_TRUE(r[1].ListenedBy(static_cast<AdLoadListener*>(listener.get())));
  EXPECT_EQ(r[2].kind, Kind::Show);
  EXPECT_EQ(r[2].placement, "Banner");
  EXPECT_FALSE(r[2].hadListener);
  EXPECT_EQ(ads.CountRequests(Kind::Load), 1);
}

TEST(AdResultNames, AreDistinctWithinEachKind) {
  // A set drops duplicates, so two equal names among four leave three and the sizes differ. An
  // empty name fails as well. The lists below are written by hand, so a new enumerator has to be
  // added to them to be checked.
  auto distinct = [](std::initializer_list<const char*> names) {
    std::set<std::string> seen(names.begin(), names.end());
    return seen.size() == names.size() && !seen.count("");
  };
  using I = AdInitializationError;
  using L = AdLoadError;
  using S = AdShowError;
  using C = AdShowCompletionState;
  EXPECT_TRUE(distinct({AdResultName(I::Unknown), AdResultName(I::InternalError), AdResultName(I::InvalidArgument),
                        AdResultName(I::AdBlockerDetected)}));
  EXPECT_TRUE(distinct({AdResultName(L::InitializeFailed), AdResultName(L::InternalError),
                        AdResultName(L::InvalidArgument), AdResultName(L::NoFill), AdResultName(L::Timeout),
                        AdResultName(L::Unknown)}));
  EXPECT_TRUE(distinct({AdResultName(S::NotInitialized), AdResultName(S::NotReady), AdResultName(S::VideoPlayerError),
                        AdResultName(S::InvalidArgument), AdResultName(S::NoConnection),
                        AdResultName(S::AlreadyShowing), AdResultName(S::InternalError), AdResultName(S::Unknown)}));
  EXPECT_TRUE(distinct({AdResultName(C::Skipped), AdResultName(C::Completed), AdResultName(C::Unknown)}));
}

}  // namespace
}  // namespace redline::testing
