// The player-services client API over the real backend on loopback.
#include <gtest/gtest.h>

#include "LoopbackServices.h"
#include "OnlineTestSupport.h"
#include "online/services/AuthenticationError.h"
#include "online/services/FakePlayerServices.h"
#include "online/services/NotInitialisedError.h"
#include "online/services/NotSignedInError.h"
#include "online/services/ServerError.h"
#include "online/services/ServiceTimeoutError.h"
#include "online/services/TransportError.h"

namespace redline::testing {
namespace {

// The refusal test searches the logs, the request log and the cache file for this exact text, so
// it must be a string that nothing else there would contain.
constexpr const char* kPassword = "Secret#123";

// Each test gets its own backend, so request counts start from zero. The backend is declared
// before the harness on purpose: members are destroyed in reverse order, so the devices and their
// keep-alive connections go first and the server can then stop without waiting for them.
struct OnlineFixture : ::testing::Test {
  LoopbackServices backend;
  Harness h;
  Device* phone = &h.AddDevice("phone");
  // Attached but not initialised: each test makes that call itself or goes through
  // SignedInAnonymously.
  HttpPlayerServices* services = &backend.Attach(*phone);

  template <class F>
  decltype(auto) On(Device& device, F&& f) {
    // The call's result is passed on with its exact type, so a returned reference stays a
    // reference.
    return h.With(device, std::forward<F>(f));
  }
  template <class F>
  decltype(auto) On(F&& f) {
    return On(*phone, std::forward<F>(f));
  }
  // Runs the call on the phone and waits for its end.
  template <class F>
  auto Done(Device& device, F&& call) {
    auto task = On(device, std::forward<F>(call));
    // Running out of time is recorded as a failure but doesn't end the test, so the returned task
    // may still be unfinished.
    EXPECT_TRUE(StepUntilDone(h, task));
    return task;
  }
  template <class F>
  auto Done(F&& call) {
    return Done(*phone, std::forward<F>(call));
  }
  // An ASSERT leaves only the function it stands in, which must return void. When one fails here,
  // the calling test is marked failed but runs on.
  void SignedInAnonymously(HttpPlayerServices& client, Device& device) {
    ASSERT_FALSE(Done(device, [&] { return client.Initialise(); }).IsFaulted());
    auto signIn = Done(device, [&] { return client.SignInAnonymously(); });
    ASSERT_FALSE(signIn.IsFaulted()) << FailureText(signIn);
  }
  // The name has to be the one the client itself writes. The test that expects the file to be gone
  // after a sign-out would pass with any other name.
  std::filesystem::path CacheFile(Device& device) const { return device.DataDirectory() / "online-session.json"; }
  static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

TEST_F(OnlineFixture, InitialiseNeedsNoNetworkJoinsAndHoldsBackCallsMadeMeanwhile) {
  // Before initialising, every call is refused at once.
  auto early = On([&] { return services->LoadAllEntries(); });
  // The refusal comes as a task that has already failed, not as a throw out of the call, so it can
  // be checked without stepping.
  EXPECT_TRUE(FailedWith<NotInitialisedError>(early));

  // All three calls are made before any frame runs. The second Initialise joins the first, and the
  // sign-in is held back instead of refused, because the state is already Initialising.
  auto first = On([&] { return services->Initialise(); });
  auto second = On([&] { return services->Initialise(); });
  auto signIn = On([&] { return services->SignInAnonymously(); });
  EXPECT_EQ(services->State(), InitialisationState::Initialising);
  EXPECT_FALSE(signIn.IsDone());
  // One frame is enough, as no answer from the server is awaited. The held sign-in does need the
  // server, so it gets the longer wait below.
  h.Step();
  EXPECT_EQ(services->State(), InitialisationState::Initialised);
  EXPECT_TRUE(first.IsDone() && second.IsDone() && !first.IsFaulted() && !second.IsFaulted());
  ASSERT_TRUE(StepUntilDone(h, signIn));
  EXPECT_FALSE(signIn.IsFaulted()) << FailureText(signIn);
  EXPECT_TRUE(services->IsSignedIn());
  EXPECT_FALSE(services->PlayerId().empty());
  // Once initialised, a further call returns a finished task without a step.
  EXPECT_TRUE(On([&] { return services->Initialise(); }).IsDone());

  // A client whose service cannot be reached still initialises; its calls fail as transport.
  Device& offline = h.AddDevice("offline");
  auto& unreachable = HttpPlayerServices::Install(offline, {"http://127.0.0.1:1", offline.DataDirectory()});
  EXPECT_FALSE(Done(offline, [&] { return unreachable.Initialise(); }).IsFaulted());
  EXPECT_TRUE(FailedWith<TransportError>(Done(offline, [&] { return unreachable.SignInAnonymously(); })));

  // Plain http beyond loopback is refused: initialising fails and the state goes back.
  Device& plain = h.AddDevice("plain");
  // The refusal shows up as a failed Initialise, not when the client is installed.
  auto& refused = HttpPlayerServices::Install(plain, {"http://example.com", plain.DataDirectory()});
  auto init = Done(plain, [&] { return refused.Initialise(); });
  EXPECT_TRUE(FailedWith<NotInitialisedError>(init));
  EXPECT_EQ(refused.State(), InitialisationState::NotInitialised);
}

TEST_F(OnlineFixture, AnonymousSignInJoinsAPendingOneAndResumesTheCachedSessionAfterARelaunch) {
  ASSERT_FALSE(Done([&] { return services->Initialise(); }).IsFaulted());
  auto a = On([&] { return services->SignInAnonymously(); });
  auto b = On([&] { return services->SignInAnonymously(); });
  // Only the first task is waited for. The second must have ended by then as well, since both hang
  // on the same request.
  ASSERT_TRUE(StepUntilDone(h, a));
  EXPECT_TRUE(b.IsDone() && !b.IsFaulted());
  // The log is the proof of joining: two separate sign-ins would have left two lines with this
  // path.
  EXPECT_EQ(Occurrences(backend.RequestLog(), "/v1/players/anonymous"), 1);
  EXPECT_TRUE(On([&] { return services->SignInAnonymously(); }).IsDone());  // already signed in
  const std::string player = services->PlayerId();
  ASSERT_FALSE(Done([&] { return services->SaveEntries({{"Coins", 7}}); }).IsFaulted());

  // From here on the test uses only the new device and its new client; the old pointers belong to
  // the run before the relaunch.
  Device& again = h.Relaunch(*phone);
  auto& resumed = backend.Attach(again);
  SignedInAnonymously(resumed, again);
  EXPECT_EQ(resumed.PlayerId(), player);
  // Still one request in total: the relaunched client resumed the session from its cache file and
  // created no new player.
  EXPECT_EQ(Occurrences(backend.RequestLog(), "/v1/players/anonymous"), 1);
  auto loaded = Done(again, [&] { return resumed.LoadAllEntries(); });
  EXPECT_EQ(loaded.Result().at("Coins"), "7");
}

TEST_F(OnlineFixture, SignUpAttachesToTheAnonymousPlayerAndSignInSwitchesToIt) {
  SignedInAnonymously(*services, *phone);
  const std::string anonymous = services->PlayerId();
  ASSERT_FALSE(Done([&] { return services->SaveEntries({{"UnlockedCars", std::string("Sedan|Coupe")}}); }).IsFaulted());
  auto signUp = Done([&] { return services->SignUp("Racer_1", kPassword); });
  ASSERT_FALSE(signUp.IsFaulted()) << FailureText(signUp);
  // The unchanged id shows that the account was added to the existing player, which is why the
  // cars saved before the sign-up are found from the tablet later.
  EXPECT_EQ(services->PlayerId(), anonymous);

  Device& tablet = h.AddDevice("tablet");
  auto& other = backend.Attach(tablet);
  SignedInAnonymously(other, tablet);
  // The tablet starts as a different player, so the equal ids further down can only come from the
  // sign-in.
  EXPECT_NE(other.PlayerId(), anonymous);
  auto signIn = Done(tablet, [&] { return other.SignIn("racer_1", kPassword); });  // names ignore case
  ASSERT_FALSE(signIn.IsFaulted()) << FailureText(signIn);
  EXPECT_EQ(other.PlayerId(), anonymous);
  EXPECT_EQ(Done(tablet, [&] { return other.LoadAllEntries(); }).Result().at("UnlockedCars"), "Sedan|Coupe");
}

TEST_F(OnlineFixture, RefusalsAreAuthenticationErrorsAndNoSecretIsKeptOrLogged) {
  SignedInAnonymously(*services, *phone);
  ASSERT_FALSE(Done([&] { return services->SignUp("Racer_2", kPassword); }).IsFaulted());

  auto wrong = Done([&] { return services->SignIn("Racer_2", "Wrong#1234"); });
  ASSERT_TRUE(FailedWith<AuthenticationError>(wrong));
  EXPECT_NE(FailureText(wrong).find("Invalid username or password"), std::string::npos);
  auto unknown = Done([&] { return services->SignIn("Nobody_9", kPassword); });
  EXPECT_EQ(FailureText(unknown), FailureText(wrong));  // names cannot be told apart
  // Differs from the registered name only in case, so it counts as taken.
  EXPECT_TRUE(FailedWith<AuthenticationError>(Done([&] { return services->SignUp("RACER_2", kPassword); })));
  EXPECT_TRUE(FailedWith<AuthenticationError>(Done([&] { return services->SignUp("Racer_3", "short"); })));

  // A second sign-in while one is in flight is refused at once.
  auto pending = On([&] { return services->SignIn("Racer_2", kPassword); });
  // No frame runs between the two calls, so the first is certain to be in flight. It must still
  // succeed: the refused one may not disturb it.
  auto overlapping = On([&] { return services->SignIn("Racer_2", kPassword); });
  EXPECT_TRUE(FailedWith<AuthenticationError>(overlapping));
  ASSERT_TRUE(StepUntilDone(h, pending));
  EXPECT_FALSE(pending.IsFaulted());

  // Searched only now, after sign-ups, refusals and sign-ins have all had their chance to log the
  // password.
  for (const auto& entry : phone->Logs().Entries()) EXPECT_EQ(entry.text.find(kPassword), std::string::npos);
  EXPECT_EQ(backend.RequestLog().find(kPassword), std::string::npos);
  const std::string cache = FileText(CacheFile(*phone));
  // This must come before the two searches that expect nothing: FileText gives an empty text for a
  // missing file, and they would pass on that as well.
  EXPECT_NE(cache.find(services->PlayerId()), std::string::npos);
  EXPECT_EQ(cache.find(kPassword), std::string::npos);
  EXPECT_EQ(cache.find("access"), std::string::npos);
  // The mask keeps the three group bits: mode 0640 leaves 0040 and fails, 0600 leaves nothing and
  // passes.
  EXPECT_EQ(std::filesystem::status(CacheFile(*phone)).permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);
}

TEST_F(OnlineFixture, SignOutKeepsOrClearsTheCachedSession) {
  SignedInAnonymously(*services, *phone);
  const std::string first = services->PlayerId();
  // SignOut gives no task to wait for; its effect on the client is there when it returns, so the
  // checks follow without a step.
  On([&] { services->SignOut(false); });
  EXPECT_FALSE(services->IsSignedIn());
  EXPECT_TRUE(services->PlayerId().empty());
  EXPECT_TRUE(FailedWith<NotSignedInError>(On([&] { return services->LoadAllEntries(); })));
  ASSERT_FALSE(Done([&] { return services->SignInAnonymously(); }).IsFaulted());
  // The same player comes back because the cached session was kept. After SignOut(true) below
  // there is nothing to resume, and a new player is created.
  EXPECT_EQ(services->PlayerId(), first);

  On([&] { services->SignOut(true); });
  EXPECT_FALSE(std::filesystem::exists(CacheFile(*phone)));
  ASSERT_FALSE(Done([&] { return services->SignInAnonymously(); }).IsFaulted());
  EXPECT_NE(services->PlayerId(), first);
}

TEST_F(OnlineFixture, ASignOutDuringASignInFailsItAndLeavesNobodySignedIn) {
  ASSERT_FALSE(Done([&] { return services->Initialise(); }).IsFaulted());
  auto signIn = On([&] { return services->SignInAnonymously(); });
  // Called before any frame has run, so the client can't have handled the server's answer yet.
  On([&] { services->SignOut(true); });
  EXPECT_TRUE(FailedWith<AuthenticationError>(signIn));
  // The late answer signs nobody in: its session is revoked instead.
  for (int i = 0; i < 5000 && Occurrences(backend.RequestLog(), "/v1/sessions/signout") == 0; ++i) {
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop gives up after 5000 rounds of at least 1 ms each, so a revocation that never arrives
  // shows up here as a count of 0.
  EXPECT_EQ(Occurrences(backend.RequestLog(), "/v1/sessions/signout"), 1);
  EXPECT_FALSE(services->IsSignedIn());
  // The cancelled sign-in must leave nothing pending behind that would block or fail the next one.
  auto next = Done([&] { return services->SignInAnonymously(); });
  EXPECT_FALSE(next.IsFaulted());
  EXPECT_TRUE(services->IsSignedIn());
}

TEST_F(OnlineFixture, CloudValuesComeBackAsTextAndMissingKeysAreAbsent) {
  SignedInAnonymously(*services, *phone);
  // The floats are picked for their text form: 0.2f has no exact binary value and must still read
  // "0.2", and 100.0f must lose its fraction and read "100".
  CloudEntries entries{{"Coins", 42}, {"CoinBonusPercent", 0.2f}, {"Whole", 100.0f}, {"AdUnlockedCars", std::string("A:46000.5|B")}};
  ASSERT_FALSE(Done([&] { return services->SaveEntries(entries); }).IsFaulted());
  auto some = Done([&] { return services->LoadEntries({"Coins", "Missing"}); });
  // The comparison covers the whole map, so a key without a value must be left out, neither
  // failing the call nor appearing with an empty text.
  EXPECT_EQ(some.Result(), (CloudTexts{{"Coins", "42"}}));
  auto all = Done([&] { return services->LoadAllEntries(); });
  EXPECT_EQ(all.Result(), (CloudTexts{{"Coins", "42"}, {"CoinBonusPercent", "0.2"}, {"Whole", "100"}, {"AdUnlockedCars", "A:46000.5|B"}}));
  // The fake gives back the same texts.
  for (const auto& [key, value] : entries) EXPECT_EQ(FakePlayerServices::TextOf(value), all.Result().at(key)) << key;

  // The player is signed in, so only the key can be at fault. The error type therefore covers
  // refused requests in general, not just sign-ins, as with the negative score in the leaderboard
  // test.
  auto refused = Done([&] { return services->SaveEntries({{"bad key!", 1}}); });
  EXPECT_TRUE(FailedWith<AuthenticationError>(refused));  // a refused value is a refusal
}

TEST_F(OnlineFixture, LeaderboardKeepsTheBestScoresInOrderWithDisplayNames) {
  SignedInAnonymously(*services, *phone);
  ASSERT_EQ(Done([&] { return services->UpdateDisplayName("Speedy"); }).Result(), "Speedy");
  EXPECT_EQ(Done([&] { return services->SubmitScore("PlayTimeLeaderboard", 30.5); }).Result(), 30.5);
  // The result is the standing best, not the score just sent: 12 is below 30.5, so 30.5 comes
  // back.
  EXPECT_EQ(Done([&] { return services->SubmitScore("PlayTimeLeaderboard", 12); }).Result(), 30.5);  // keeps best

  Device& tablet = h.AddDevice("tablet");
  auto& other = backend.Attach(tablet);
  SignedInAnonymously(other, tablet);
  ASSERT_FALSE(Done(tablet, [&] { return other.SubmitScore("PlayTimeLeaderboard", 90); }).IsFaulted());
  EXPECT_TRUE(FailedWith<AuthenticationError>(Done(tablet, [&] { return other.SubmitScore("PlayTimeLeaderboard", -1); })));

  auto top = Done([&] { return services->TopScores("PlayTimeLeaderboard", 10); });
  ASSERT_EQ(top.Result().size(), 2u);
  EXPECT_EQ(top.Result()[0].playerId, other.PlayerId());
  // This player never set a display name, which gives an empty text and not a missing entry.
  EXPECT_EQ(top.Result()[0].displayName, "");
  EXPECT_EQ(top.Result()[0].score, 90);
  EXPECT_EQ(top.Result()[1].displayName, "Speedy");
  EXPECT_EQ(top.Result()[1].score, 30.5);
  // Two players are on the board, so a limit of 1 has to cut the list.
  EXPECT_EQ(Done([&] { return services->TopScores("PlayTimeLeaderboard", 1); }).Result().size(), 1u);
}

TEST(ServiceErrorKinds, EachKindIsItsOwnExceptionTypeWithTheFullText) {
  struct Case {
    FailureKind kind;
    bool (*matches)(std::exception_ptr);
  };
  // The null E* only carries the type, so that E can be deduced. The unary plus turns the inner
  // lambda, which captures nothing, into the plain function pointer that Case::matches holds.
  auto is = []<class E>(E*) { return +[](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }; };
  const Case cases[] = {
      {FailureKind::Authentication, is(static_cast<AuthenticationError*>(nullptr))},
      {FailureKind::Transport, is(static_cast<TransportError*>(nullptr))},
      {FailureKind::Timeout, is(static_cast<ServiceTimeoutError*>(nullptr))},
      {FailureKind::Server, is(static_cast<ServerError*>(nullptr))},
      {FailureKind::NotInitialised, is(static_cast<NotInitialisedError*>(nullptr))},
      {FailureKind::NotSignedIn, is(static_cast<NotSignedInError*>(nullptr))},
  };
  for (const auto& c : cases) {
    ServiceFailure failure{c.kind, "went wrong", 503, "busy"};
    auto error = ServiceError::From(failure);
    EXPECT_TRUE(c.matches(error)) << FailureKindName(c.kind);
    // Catching the base type checks that each kind derives from ServiceError; an exception of
    // another type would escape and fail the test.
    try {
      std::rethrow_exception(error);
    } catch (const ServiceError& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      // what() carries the full description of the failure, while Message() gives back only the
      // short text it was built with.
      EXPECT_EQ(std::string(e.what()), failure.Describe());
      EXPECT_EQ(e.Message(), "went wrong");
    }
  }
}

}  // namespace
}  // namespace redline::testing
