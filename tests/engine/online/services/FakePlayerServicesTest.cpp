// The scripted player-services fake that the game's unit tests rely on.
#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "online/services/AuthenticationError.h"
#include "online/services/FakePlayerServices.h"
#include "online/services/NotInitialisedError.h"
#include "online/services/NotSignedInError.h"
#include "online/services/ServerError.h"

namespace redline::testing {
namespace {

// The members depend on each other in this order: the device comes from the harness, and the fake
// is installed on the device.
struct FakeFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  FakePlayerServices& fake = FakePlayerServices::Install(d);

  // Makes a call through the harness for this device. decltype(auto) passes the callable's result
  // on with its exact type.
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
};

TEST_F(FakeFixture, RepliesComeNowAfterFramesOrWhenReleasedInAnyOrder) {
  fake.SetSignedIn("p1");
  // ScriptOnce covers the first save only, and the Script line below governs those after it. So
  // the first call completes after two frames, while the next two wait for Release.
  fake.ScriptOnce(FakeOperation::SaveEntries, FakeReply::AfterFrames(2));
  fake.Script(FakeOperation::SaveEntries, FakeReply::Manual());
  auto delayed = On([&] { return fake.SaveEntries({{"Coins", 1}}); });
  auto older = On([&] { return fake.SaveEntries({{"Coins", 2}, {"SelectedCar", std::string("A")}}); });
  auto newer = On([&] { return fake.SaveEntries({{"Coins", 3}}); });
  h.Step();
  EXPECT_FALSE(delayed.IsDone());
  h.Step();
  EXPECT_TRUE(delayed.IsDone());
  // The numbers are positions in the list of calls: 0 was the delayed save, which is done, 1 is
  // the older one and 2 the newer.
  EXPECT_EQ(fake.Pending(FakeOperation::SaveEntries), (std::vector<std::size_t>{1, 2}));
  // Releasing 2 before 1 makes the older save land last, so Coins goes from 3 back to 2 in the
  // store.
  fake.Release(2);
  EXPECT_TRUE(newer.IsDone());
  EXPECT_FALSE(older.IsDone());
  fake.Release(1);
  // The store holds what landed last; each call kept its own snapshot.
  EXPECT_EQ(fake.Store().at("Coins"), "2");
  // The recorded call still holds the 3 it was made with, whatever the store holds by now.
  EXPECT_EQ(std::get<std::int32_t>(fake.Calls()[2].entries.at("Coins")), 3);
  EXPECT_EQ(fake.Count(FakeOperation::SaveEntries), 3);

  auto loaded = On([&] { return fake.LoadAllEntries(); });
  ASSERT_TRUE(loaded.IsDone());
  EXPECT_EQ(loaded.Result(), (CloudTexts{{"Coins", "2"}, {"SelectedCar", "A"}}));
  // WithTexts replaces the answer for this call, so a test can return text that the store does not
  // contain.
  fake.Script(FakeOperation::LoadAllEntries, FakeReply::Now().WithTexts({{"Coins", "abc"}}));
  EXPECT_EQ(On([&] { return fake.LoadAllEntries(); }).Result(), (CloudTexts{{"Coins", "abc"}}));
  fake.Script(FakeOperation::LoadEntries, FakeReply::Manual());
  auto failing = On([&] { return fake.LoadEntries({"Coins"}); });
  // A reply given to Release decides the outcome of that one call, so a waiting call can still be
  // made to fail.
  fake.Release(fake.Pending(FakeOperation::LoadEntries).at(0), FakeReply::Now().Failing(FailureKind::Server, "down"));
  EXPECT_TRUE(FailedWith<ServerError>(failing));
  EXPECT_EQ(FailureText(failing), "ServerError: down");
}

TEST_F(FakeFixture, CallsTheRealClientRefusesBeforeSendingFailAtOnce) {
  auto load = On([&] { return fake.LoadAllEntries(); });
  EXPECT_TRUE(FailedWith<NotSignedInError>(load));
  // A refused call is recorded as well, with its refused flag set, so tests can see that it was
  // attempted.
  EXPECT_TRUE(fake.Calls().back().refused);
  fake.SetInitialised(false);
  EXPECT_TRUE(FailedWith<NotInitialisedError>(On([&] { return fake.SignInAnonymously(); })));
  EXPECT_EQ(fake.State(), InitialisationState::NotInitialised);
}

TEST_F(FakeFixture, InitialiseAndAnonymousSignInJoinPendingCalls) {
  fake.SetInitialised(false);
  fake.Script(FakeOperation::Initialise, FakeReply::AfterFrames(1));
  auto a = On([&] { return fake.Initialise(); });
  // The second call joins the first, which is still running: one frame completes both, and only
  // one operation is counted.
  auto b = On([&] { return fake.Initialise(); });
  EXPECT_EQ(fake.State(), InitialisationState::Initialising);
  h.Step();
  EXPECT_TRUE(a.IsDone() && b.IsDone());
  EXPECT_EQ(fake.State(), InitialisationState::Initialised);
  EXPECT_EQ(fake.Count(FakeOperation::Initialise), 1);

  fake.Script(FakeOperation::SignInAnonymously, FakeReply::Manual());
  auto first = On([&] { return fake.SignInAnonymously(); });
  auto joined = On([&] { return fake.SignInAnonymously(); });
  EXPECT_EQ(fake.Count(FakeOperation::SignInAnonymously), 1);
  // There is a single pending sign-in, so one release completes both callers.
  fake.Release(fake.Pending(FakeOperation::SignInAnonymously).at(0));
  EXPECT_TRUE(first.IsDone() && joined.IsDone());
  EXPECT_TRUE(fake.IsSignedIn());

  fake.Script(FakeOperation::SignIn, FakeReply::Now().Failing(FailureKind::Authentication, "Invalid username or password"));
  EXPECT_TRUE(FailedWith<AuthenticationError>(On([&] { return fake.SignIn("x", "y"); })));
}

}  // namespace
}  // namespace redline::testing
