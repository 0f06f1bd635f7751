/*
 * Sends sign-up, sign-in, session and display-name requests to a TestBackend built afresh for each
 * scenario, then checks the status, error kind and JSON of the answers. Tokens taken from one
 * answer are passed into later calls, which shows whether a session is still alive. Tests that
 * need several client addresses go through SignInFrom, which binds a RawConnection to a chosen
 * loopback address, because the limiter counts failures by source address. Expiry and limit
 * windows are crossed by moving the backend's clock with AdvanceClock, while sign-in delays are
 * real waiting and are measured with steady_clock.
 */
#include <gtest/gtest.h>

#include <thread>

#include "RawConnection.h"
#include "TestBackend.h"

namespace redline {
namespace {

using nlohmann::json;
// Meets the rules that PasswordRules checks: 10 units, with a capital, small letters, digits and a
// symbol. Tests that expect a sign-up to succeed depend on that.
const std::string Password = "Secret#123";

TEST(BackendAccounts, SignUpThenSignInGivesTheSamePlayerAndWorkingTokens) {
  TestBackend backend;
  auto up = backend.SignUp("Driver.One", Password);
  // Stops the test on a refusal, since get<bool>() below throws when the body holds no boolean
  // under that name.
  ASSERT_EQ(up.status, 200) << up.raw;
  EXPECT_FALSE(up.body["attached"].get<bool>());
  auto in = backend.SignIn("driver.one", Password);  // names match without regard to case
  ASSERT_EQ(in.status, 200) << in.raw;
  EXPECT_EQ(in.body["player_id"], up.body["player_id"]);
  // Signing in opens a session with its own token instead of handing back the one from sign-up.
  EXPECT_NE(in.body["access_token"], up.body["access_token"]);
  EXPECT_EQ(in.body["access_expires_in"], 3600);

  auto me = backend.Call("GET", "/v1/me", {}, in.body["access_token"]);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.body["player_id"], up.body["player_id"]);
  // The name comes back as it was registered, although the sign-in above spelled it in lower case.
  EXPECT_EQ(me.body["user_name"], "Driver.One");
}

TEST(BackendAccounts, WrongPasswordAndUnknownNameGiveTheSameGenericRefusal) {
  TestBackend backend;
  ASSERT_EQ(backend.SignUp("Driver.One", Password).status, 200);
  // Differs from the real password in the last character only. The three answers must agree in
  // status, kind and message, or a caller could find out which names exist.
  auto wrong = backend.SignIn("Driver.One", "Secret#124");
  auto unknown = backend.SignIn("Nobody", Password);
  // Sign-up would refuse this name and password for their form with 422; sign-in must still give
  // the plain 401.
  auto unusable = backend.SignIn("x", "");  // the account screen may send these unchanged
  for (const auto& answer : {wrong, unknown, unusable}) {
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.Kind(), "invalid_credentials");
    EXPECT_EQ(answer.Message(), "Invalid username or password");
  }
}

TEST(BackendAccounts, TakenNameIsRefusedWhateverItsCase) {
  TestBackend backend;
  ASSERT_EQ(backend.SignUp("Driver.One", Password).status, 200);
  // Uses another password on purpose: had this sign-up overwritten the account, the sign-in with
  // the first password below would fail.
  auto again = backend.SignUp("DRIVER.ONE", "Other#Pass9");
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.Kind(), "name_taken");
  EXPECT_EQ(backend.SignIn("Driver.One", Password).status, 200);  // the first account is intact
}

TEST(BackendAccounts, UserNameRules) {
  TestBackend backend;
  // The lengths sit on both sides of the bounds: 3 and 20 are accepted, 2 and 21 refused. The last
  // name is only four characters long, so it is refused for its non-ASCII letter and not for its
  // length.
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"abc", true}, {"a.b-c_d@e", true}, {std::string(20, 'z'), true},
      {"ab", false}, {std::string(21, 'z'), false}, {"has space", false}, {"quote'", false}, {"caf\xC3\xA9", false},
  };
  // All cases share one backend, so accepted names must differ from each other, or a later one
  // would get 409 instead of 200.
  for (const auto& c : cases) {
    auto answer = backend.SignUp(c.name, Password);
    EXPECT_EQ(answer.status, c.accepted ? 200 : 422) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(answer.Kind(), "invalid_username") << c.name;
    }
  }
}

TEST(BackendAccounts, PasswordRules) {
  TestBackend backend;
  struct Case {
    std::string password;
    // For a refused password, a fragment the message must contain. Each of those passwords breaks
    // a single rule, so the fragment shows which rule was applied.
    std::string problem;  // empty: accepted
  } cases[] = {
      {"Abcdef1!", ""},
      {"Abcdefgh1 ", ""},                        // an inner or end space is a symbol
      {"Abcdefg\xD9\xA1", ""},                   // a non-ASCII digit counts (and is a symbol too)
      {"A1!" + std::string(27, 'b'), ""},        // 30 units
      {"Abcde1!", "8-30"},                       // 7 units
      {"A1!" + std::string(28, 'b'), "8-30"},    // 31 units
      {"abcdefg1!", "capital"},
      {"ABCDEFG1!", "small"},
      {"Abcdefgh!", "number"},
      {"Abcdefgh1", "symbol"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new name per case keeps a name conflict from hiding the verdict on the password.
    auto answer = backend.SignUp("player" + std::to_string(n++), c.password);
    if (c.problem.empty()) {
      EXPECT_EQ(answer.status, 200) << c.password << answer.raw;
    } else {
      EXPECT_EQ(answer.status, 422) << c.password;
      EXPECT_EQ(answer.Kind(), "invalid_password");
      EXPECT_NE(answer.Message().find(c.problem), std::string::npos) << answer.Message();
      // The refusal must not echo the password back.
      EXPECT_EQ(answer.Message().find(c.password), std::string::npos);
    }
  }
}

TEST(BackendAccounts, SignUpWhileAnonymousNamesThatSamePlayer) {
  TestBackend backend;
  auto anonymous = backend.Anonymous();
  std::string token = anonymous.body["access_token"];
  // Saved before the player has a name, so that reading 250 back through the later sign-in proves
  // the entries stayed with the player.
  ASSERT_EQ(backend.Save(token, {{"Coins", Int(250)}}).status, 200);

  auto up = backend.SignUp("Racer", Password, token);
  ASSERT_EQ(up.status, 200) << up.raw;
  EXPECT_TRUE(up.body["attached"].get<bool>());
  EXPECT_EQ(up.body["player_id"], anonymous.body["player_id"]);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, token).status, 401);  // the anonymous session gave way

  auto in = backend.SignIn("Racer", Password);
  EXPECT_EQ(in.body["player_id"], anonymous.body["player_id"]);
  EXPECT_EQ(backend.Load(in.body["access_token"], {"Coins"}).body["entries"]["Coins"], "250");
}

TEST(BackendAccounts, SignUpWhileNamedCreatesAnotherPlayer) {
  TestBackend backend;
  auto first = backend.SignUp("First", Password);
  // The token belongs to a player who already has a name, so there is nothing to attach to: the
  // sign-up makes a new player and leaves the first one's id alone.
  auto second = backend.SignUp("Second", Password, first.body["access_token"]);
  ASSERT_EQ(second.status, 200);
  EXPECT_FALSE(second.body["attached"].get<bool>());
  EXPECT_NE(second.body["player_id"], first.body["player_id"]);
}

TEST(BackendAccounts, RefreshRotatesTokensAndWorksOnce) {
  TestBackend backend;
  auto anonymous = backend.Anonymous();
  json request{{"refresh_token", anonymous.body["refresh_token"]}};
  // Uses the access token before the refresh, so the 401 further down shows that rotation also
  // ends a token the backend had just accepted.
  ASSERT_EQ(backend.Call("GET", "/v1/me", {}, anonymous.body["access_token"]).status, 200);
  auto renewed = backend.Call("POST", "/v1/sessions/refresh", request);
  ASSERT_EQ(renewed.status, 200);
  EXPECT_EQ(renewed.body["player_id"], anonymous.body["player_id"]);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, renewed.body["access_token"]).status, 200);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, anonymous.body["access_token"]).status, 401);
  // The same refresh token a second time: the first use consumed it.
  EXPECT_EQ(backend.Call("POST", "/v1/sessions/refresh", request).status, 401);
}

TEST(BackendAccounts, AccessTokensExpireAndRefreshTokensOutliveThem) {
  TestBackend backend;
  auto anonymous = backend.Anonymous();
  // Exactly the 3600 seconds announced as access_expires_in, so a token is already refused at the
  // moment its lifetime is reached.
  backend.AdvanceClock(std::chrono::hours(1));
  auto expired = backend.Call("GET", "/v1/me", {}, anonymous.body["access_token"]);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.Kind(), "unauthorized");
  auto renewed = backend.Call("POST", "/v1/sessions/refresh", json{{"refresh_token", anonymous.body["refresh_token"]}});
  EXPECT_EQ(renewed.status, 200);
  // Refresh tokens end as well: 31 days on, even the one issued by the renewal just above is
  // refused.
  backend.AdvanceClock(std::chrono::hours(24 * 31));
  EXPECT_EQ(backend.Call("POST", "/v1/sessions/refresh", json{{"refresh_token", renewed.body["refresh_token"]}}).status,
            401);
}

TEST(BackendAccounts, SignOutRevokesTheSession) {
  TestBackend backend;
  auto anonymous = backend.Anonymous();
  std::string token = anonymous.body["access_token"];
  // Shows the token works first, so the later 401 can only come from signing out.
  ASSERT_EQ(backend.Call("GET", "/v1/me", {}, token).status, 200);
  EXPECT_EQ(backend.Call("POST", "/v1/sessions/signout", {}, token).status, 200);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, token).status, 401);
  // Signing out ends the whole session; otherwise the refresh token could bring it back.
  EXPECT_EQ(backend.Call("POST", "/v1/sessions/refresh", json{{"refresh_token", anonymous.body["refresh_token"]}}).status,
            401);
}

TEST(BackendAccounts, APlayersOldestSessionsGiveWayPastTheCap) {
  // With a cap of 2, and sign-up opening a session too, the second sign-in pushes out the
  // sign-up's session and the third pushes out tokens[0], leaving tokens[1] and tokens[2].
  TestBackend backend([](ServicesOptions& o) { o.limits.sessionsPerPlayer = 2; });
  ASSERT_EQ(backend.SignUp("Many", Password).status, 200);
  std::vector<std::string> tokens;
  for (int i = 0; i < 3; ++i) {
    tokens.push_back(backend.SignIn("Many", Password).body["access_token"]);
    EXPECT_EQ(backend.Call("GET", "/v1/me", {}, tokens.back()).status, 200);  // used, so known to the cache
  }
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, tokens[0]).status, 401);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, tokens[1]).status, 200);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, tokens[2]).status, 200);
}

TEST(BackendAccounts, BadTokensAreRefusedAlike) {
  TestBackend backend;
  // A plain word, a short string and two 43-character strings, one of them all quote marks, must
  // draw the same status and kind.
  for (const std::string& token : std::vector<std::string>{"Bearer", "short", std::string(43, 'A'), std::string(43, '\'')}) {
    auto answer = backend.Call("GET", "/v1/me/entries", {}, token);
    EXPECT_EQ(answer.status, 401) << token;
    EXPECT_EQ(answer.Kind(), "unauthorized");
  }
}

// Builds limits small enough to reach in a test. The default beforeDelay of 1000 keeps delays out
// of tests that only count refusals. The 60-second window is what the tests step over with
// AdvanceClock.
ServicesOptions::SignInLimits Limits(int perPair, int perAddress, int beforeDelay = 1000) {
  ServicesOptions::SignInLimits limits;
  limits.failuresPerNameAndAddress = perPair;
  limits.failuresPerAddress = perAddress;
  limits.failuresBeforeDelay = beforeDelay;
  limits.firstDelay = std::chrono::milliseconds(100);
  limits.maxDelay = std::chrono::milliseconds(400);
  limits.window = std::chrono::seconds(60);
  return limits;
}

// Opens a new connection for one sign-in and closes it on return. The status is 0 when no answer
// arrives in time, and the constructor throws if the address cannot be bound or connected.
RawConnection::Reply SignInFrom(int port, const std::string& address, const std::string& name, const std::string& password) {
  RawConnection connection(port, address);
  return connection.Call("POST", "/v1/players/signin", json{{"user_name", name}, {"password", password}});
}

TEST(BackendAccounts, AStrangersFailuresLockOnlyTheStrangersAddressAndSlowTheName) {
  // Three failures lock a name for one address and also start the name's delay; the 100 per
  // address is out of reach here, so it plays no part.
  TestBackend backend([](ServicesOptions& o) { o.signIn = Limits(3, 100, 3); });
  ASSERT_EQ(backend.SignUp("Target", Password).status, 200);
  int port = backend.server->Port();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInFrom(port, "127.0.0.2", "Target", "Wrong#Pass1").status, 401);
  auto locked = SignInFrom(port, "127.0.0.2", "TARGET", Password);  // even the right password, in any case
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.body["error"]["kind"], "rate_limited");
  // More strangers push the name's delay to its cap; the owner, from elsewhere, still gets in.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInFrom(port, "127.0.0.3", "target", "Wrong#Pass2").status, 401);
  // Six wrong passwords have now counted against the name, three from each of two addresses, while
  // the owner's address has none.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SignInFrom(port, "127.0.0.4", "Target", Password).status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));  // slowed, not refused
  // The owner's success must not clear the count held for the stranger's address.
  EXPECT_EQ(SignInFrom(port, "127.0.0.2", "Target", Password).status, 429);  // the stranger stays locked

  // One full window later the old failures no longer count.
  backend.AdvanceClock(std::chrono::seconds(60));
  EXPECT_EQ(SignInFrom(port, "127.0.0.2", "Target", Password).status, 200);
}

TEST(BackendAccounts, ParallelGuessesCannotOvertakeTheLimit) {
  TestBackend backend([](ServicesOptions& o) { o.signIn = Limits(3, 100); });
  ASSERT_EQ(backend.SignUp("Target", Password).status, 200);
  int port = backend.server->Port();
  std::atomic<int> refused{0}, limited{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 10; ++i) {
    threads.emplace_back([&, i] {
      // Every guess is wrong and different, from Guess#1000 to Guess#1009, so an answer is either
      // a refusal or a limit.
      int status = SignInFrom(port, "127.0.0.1", "Target", "Guess#" + std::to_string(1000 + i)).status;
      if (status == 401) ++refused;
      if (status == 429) ++limited;
    });
  }
  for (auto& thread : threads) thread.join();
  // Exactly 3 of the 10 may have their password checked. A limiter that counted a failure only
  // after the check would let more of the simultaneous guesses through. Any other status, such as
  // 0, is counted in neither total and fails the sums.
  EXPECT_EQ(refused.load(), 3);
  EXPECT_EQ(limited.load(), 7);
}

TEST(BackendAccounts, FailedSignInsAreLimitedPerAddress) {
  // The limit per name and address is out of reach at 100, so the refusals below come from the 4
  // allowed per address.
  TestBackend backend([](ServicesOptions& o) { o.signIn = Limits(100, 4); });
  ASSERT_EQ(backend.SignUp("Target", Password).status, 200);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(backend.SignIn("Target", Password).status, 200);  // successes are free
  // A different name each time leaves every name with one failure; only the address adds up to 4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(backend.SignIn("guess" + std::to_string(i), Password).status, 401);
  auto refused = backend.SignIn("Target", Password);
  EXPECT_EQ(refused.status, 429);
  // Posts through the client directly to read the header, which names the whole 60-second window
  // as the time to wait.
  EXPECT_EQ(backend.client->Post("/v1/players/signin", json{{"user_name", "Target"}, {"password", Password}}.dump(),
                                 "application/json")->get_header_value("Retry-After"), "60");
  // Another address has its own count and signs in at once.
  EXPECT_EQ(SignInFrom(backend.server->Port(), "127.0.0.5", "Target", Password).status, 200);
}

// A flood of failures for fresh names from many addresses fills every table past its bound; the
// name and the address under attack are not forgotten.
TEST(BackendAccounts, AFloodOfFreshNamesCannotWipeTheLimiter) {
  TestBackend backend([](ServicesOptions& o) {
    o.signIn = Limits(3, 30, 3);
    o.signIn.tableEntries = 64;
  });
  ASSERT_EQ(backend.SignUp("Victim", Password).status, 200);
  int port = backend.server->Port();
  for (int i = 0; i < 3; ++i) SignInFrom(port, "127.0.0.2", "Victim", "Wrong#Pass1");
  ASSERT_EQ(SignInFrom(port, "127.0.0.2", "Victim", Password).status, 429);
  std::vector<std::thread> flood;
  for (int t = 0; t < 8; ++t) {
    // Captures t by value, since the loop goes on changing it while the threads run.
    flood.emplace_back([port, t] {
      for (int i = 0; i < 40; ++i) {
        // Gives each thread its own 30 addresses: t = 0 uses 1 to 30 and t = 7 uses 211 to 240.
        // With 40 tries per thread, an address fails at most twice, far below its limit of 30, so
        // the flood's 320 new names all reach the limiter as real failures against tables of 64.
        std::string from = "127.0.1." + std::to_string(1 + t * 30 + i % 30);
        SignInFrom(port, from, "fresh" + std::to_string(t) + "x" + std::to_string(i), "Wrong#Pass1");
      }
    });
  }
  for (auto& thread : flood) thread.join();
  EXPECT_EQ(SignInFrom(port, "127.0.0.2", "Victim", Password).status, 429);
  auto start = std::chrono::steady_clock::now();
  // This address has no failures of its own, so it gets in, but has to wait out the delay earned
  // by the name.
  EXPECT_EQ(SignInFrom(port, "127.0.0.3", "Victim", Password).status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));  // its delay remembered too
}

// Four wrong guesses from one forwarded address, then the right password from another.
int SignInFromForwardedAddresses(bool trustForwardedFor) {
  TestBackend backend([&](ServicesOptions& o) {
    o.signIn = Limits(100, 4);
    o.trustForwardedFor = trustForwardedFor;
  });
  backend.SignUp("Target", Password);
  auto from = [&](const std::string& address, const std::string& password) {
    auto body = json{{"user_name", "Target"}, {"password", password}}.dump();
    return backend.client->Post("/v1/players/signin", {{"X-Forwarded-For", "10.0.0.9, " + address}}, body, "application/json")->status;
  };
  for (int i = 0; i < 4; ++i) from("203.0.113.1", "Wrong#Pass1");
  return from("203.0.113.2", Password);
}

TEST(BackendAccounts, ForwardedAddressesCountOnlyWhenTrusted) {
  EXPECT_EQ(SignInFromForwardedAddresses(false), 429);  // a forged header does not dodge the limit
  EXPECT_EQ(SignInFromForwardedAddresses(true), 200);   // behind a proxy, players are told apart
}

TEST(BackendAccounts, NewAccountsAreLimitedPerAddressAlikeForTakenAndFreeNames) {
  TestBackend backend([](ServicesOptions& o) {
    o.creation.signUpsPerAddress = 3;
    o.creation.anonymousPerAddress = 2;
    o.creation.window = std::chrono::seconds(60);
  });
  ASSERT_EQ(backend.SignUp("Taken", Password).status, 200);
  EXPECT_EQ(backend.SignUp("taken", Password).status, 409);
  // Third and last of the quota: the 409 just above used up a place as well, so probing for taken
  // names is not free.
  EXPECT_EQ(backend.SignUp("Free1", Password).status, 200);
  auto taken = backend.SignUp("Taken", Password);
  auto free = backend.SignUp("Free2", Password);
  EXPECT_EQ(taken.status, 429);
  EXPECT_EQ(taken.raw, free.raw);  // a probe learns nothing once the quota is used
  EXPECT_EQ(backend.SignUp("bad", "short").status, 422);  // broken rules are answered, and cost nothing

  // Anonymous players have a quota of their own, still whole after the sign-ups are used up: two
  // pass and the third is limited.
  EXPECT_EQ(backend.Anonymous().status, 200);
  EXPECT_EQ(backend.Anonymous().status, 200);
  EXPECT_EQ(backend.Anonymous().Kind(), "rate_limited");
  // The quota belongs to the address, so a client from another one is still served.
  RawConnection elsewhere(backend.server->Port(), "127.0.0.7");
  EXPECT_EQ(elsewhere.Call("POST", "/v1/players/anonymous").status, 200);

  backend.AdvanceClock(std::chrono::seconds(60));
  EXPECT_EQ(backend.Anonymous().status, 200);
  EXPECT_EQ(backend.SignUp("Free2", Password).status, 200);
}

TEST(BackendAccounts, DisplayNameIsStoredLiterallyWithinItsRules) {
  TestBackend backend;
  std::string token = backend.NewPlayer();
  // Holds a quote, a semicolon and SQL words; reading it back unchanged shows it was stored as a
  // value and not run as part of a statement.
  const std::string sqlText = "Robert'); DROP TABLE players;--";
  auto set = backend.Call("PUT", "/v1/me/display-name", json{{"display_name", sqlText}}, token);
  ASSERT_EQ(set.status, 200) << set.raw;
  EXPECT_EQ(set.body["display_name"], sqlText);
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, token).body["display_name"], sqlText);

  // One name holds a control character and the other is 65 letters long; both get the same error
  // kind.
  for (std::string bad : {std::string("tab\there"), std::string(65, 'n')}) {
    auto refused = backend.Call("PUT", "/v1/me/display-name", json{{"display_name", bad}}, token);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.Kind(), "invalid_display_name");
  }
}

}  // namespace
}  // namespace redline
