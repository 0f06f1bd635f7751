/*
 * Checks that the requests built by ServicesProtocol and its readers agree with the real backend.
 * The fixture sends each request through HttpClient, and the Read functions turn the JSON answers
 * into typed values. Most flows begin with an anonymous sign-in, whose access token the later
 * requests carry. The last two tests need no server: they feed hand-made JSON to the readers and
 * inspect the requests directly.
 */
#include <gtest/gtest.h>

#include <future>

#include "TestBackend.h"
#include "online/client/HttpClient.h"
#include "online/client/ServicesProtocol.h"

namespace redline {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using P = ServicesProtocol;

// The protocol's requests sent through the real transport to a real backend.
class ProtocolFixture : public ::testing::Test {
 protected:
  // Turns the callback into a plain return value. There is no time limit, so it relies on the
  // client completing every request.
  HttpResult Send(HttpRequest request) {
    std::promise<HttpResult> promise;
    client.Send(std::move(request), [&](HttpResult result) { promise.set_value(std::move(result)); });
    return promise.get_future().get();
  }
  // For requests that must succeed. A failure is recorded with ADD_FAILURE, since ASSERT macros
  // cannot be used in a function that returns a value, and a null json is returned so that Value()
  // is not read from a failed result.
  json Ok(HttpRequest request) {
    auto result = Send(std::move(request));
    if (!result.Ok()) ADD_FAILURE() << result.Error().Describe();
    return result.Ok() ? result.Value() : json();
  }

  // The order of these two matters: the client's initialiser reads the backend's port, and on
  // teardown the client goes first, while its server still exists.
  TestBackend backend;
  HttpClient client{{"http://127.0.0.1:" + std::to_string(backend.server->Port())}};
};

TEST_F(ProtocolFixture, AnonymousPlayerSavesTypedValuesAndReadsThemBackAsText) {
  auto session = P::ReadSession(Ok(P::SignInAnonymously()));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->accessExpiresInSeconds, 3600);
  // The explicit types decide how each value is sent. The float 0.2f must come back as "0.2", not
  // with the extra digits of its binary form, and an empty string must stay an entry of its own.
  std::map<std::string, P::Value> values{
      {"Coins", std::int32_t{100}}, {"CoinBonusPercent", 0.2f}, {"SelectedCar", std::string("Red")},
      {"UnlockedCars", std::string("Red|Blue")}, {"AdUnlockedCars", std::string("")}};
  Ok(P::SaveEntries(session->accessToken, values));

  auto all = P::ReadEntries(Ok(P::LoadAllEntries(session->accessToken)));
  ASSERT_TRUE(all);
  std::map<std::string, std::string> expected{{"Coins", "100"}, {"CoinBonusPercent", "0.2"}, {"SelectedCar", "Red"},
                                              {"UnlockedCars", "Red|Blue"}, {"AdUnlockedCars", ""}};
  EXPECT_EQ(*all, expected);
  // A key that was never saved is left out of the answer. It is neither an error nor an empty
  // value.
  auto some = P::ReadEntries(Ok(P::LoadEntries(session->accessToken, {"Coins", "Missing"})));
  EXPECT_EQ(*some, (std::map<std::string, std::string>{{"Coins", "100"}}));
}

TEST_F(ProtocolFixture, SignUpAttachesThenSignInAndRefreshResumeThatPlayer) {
  auto anonymous = P::ReadSession(Ok(P::SignInAnonymously()));
  // Passing the anonymous token attaches the name to the existing player, so the player id must
  // not change.
  auto named = P::ReadSession(Ok(P::SignUp("Racer", "Secret#123", anonymous->accessToken)));
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->attached);
  EXPECT_EQ(named->playerId, anonymous->playerId);

  // Signed up as "Racer" and signed in as "racer": letter case in the user name does not matter.
  auto in = P::ReadSession(Ok(P::SignIn("racer", "Secret#123")));
  EXPECT_EQ(in->playerId, anonymous->playerId);
  auto resumed = P::ReadSession(Ok(P::Refresh(in->refreshToken)));
  EXPECT_EQ(resumed->playerId, anonymous->playerId);
  Ok(P::SignOut(resumed->accessToken));
  // Uses Send and not Ok because a failure is expected: signing out must end the access token at
  // once.
  EXPECT_EQ(Send(P::LoadAllEntries(resumed->accessToken)).Error().kind, FailureKind::Authentication);
}

TEST_F(ProtocolFixture, LeaderboardRoundTrip) {
  auto session = P::ReadSession(Ok(P::SignInAnonymously()));
  EXPECT_EQ(P::ReadDisplayName(Ok(P::SetDisplayName(session->accessToken, "Driver"))), "Driver");
  Ok(P::SubmitScore(session->accessToken, "PlayTimeLeaderboard", 3725));
  auto top = P::ReadScores(Ok(P::TopScores(session->accessToken, "PlayTimeLeaderboard", 50)));
  ASSERT_TRUE(top);
  ASSERT_EQ(top->size(), 1u);
  EXPECT_EQ((*top)[0].playerId, session->playerId);
  EXPECT_EQ((*top)[0].displayName, "Driver");
  EXPECT_EQ((*top)[0].score, 3725.0);

  // An id that is not a plain word is escaped into the path, never spliced into it.
  auto odd = Send(P::TopScores(session->accessToken, "../me/entries?x=", 5));
  // The status shows that the backend itself answered, so the odd id was sent and simply matched
  // nothing.
  EXPECT_EQ(odd.Error().httpStatus, 404);
}

// Each case lacks one thing: a refresh token, an object at the top, text as an entry's value, the
// entries field, a row's score, and a display name that is not null. A reader returns nothing in
// such cases, not a half-filled result.
TEST(ServicesProtocol, ReadersRefuseAnswersMissingWhatTheRoutePromises) {
  EXPECT_FALSE(P::ReadSession(json{{"player_id", "p"}, {"access_token", "a"}}));
  EXPECT_FALSE(P::ReadSession(json::array()));
  EXPECT_FALSE(P::ReadEntries(json{{"entries", {{"Coins", 5}}}}));
  EXPECT_FALSE(P::ReadEntries(json::object()));
  EXPECT_FALSE(P::ReadScores(json{{"entries", {{{"player_id", "p"}}}}}));
  EXPECT_FALSE(P::ReadDisplayName(json{{"display_name", nullptr}}));
  auto rows = P::ReadScores(json{{"entries", {{{"player_id", "p"}, {"score", 1}}}}});
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0].displayName, "");  // a missing name reads as empty
}

// The marked requests carry a password or a refresh token in their body. A bearer access token
// alone does not make a request sensitive.
TEST(ServicesProtocol, RequestsCarryingSecretsAreMarkedSensitive) {
  EXPECT_TRUE(P::SignIn("a", "Secret#123").sensitive);
  EXPECT_TRUE(P::SignUp("a", "Secret#123", "").sensitive);
  EXPECT_TRUE(P::Refresh("r").sensitive);
  EXPECT_FALSE(P::LoadAllEntries("t").sensitive);
}

}  // namespace
}  // namespace redline
