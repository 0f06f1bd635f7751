// The sign-in limiter seen from the game's client, over the real backend on loopback.
#include <gtest/gtest.h>

#include "LoopbackServices.h"
#include "OnlineTestSupport.h"
#include "RawConnection.h"

namespace redline::testing {
namespace {

constexpr const char* kPassword = "Secret#123";

// A stranger who knows the owner's name fails from another address until that address is
// locked; the owner's own client still signs in, only slowed a little.
TEST(SignInLimits, AStrangersFailuresNeverStopTheOwnerOnAnotherAddress) {
  LoopbackServices backend;
  Harness h;
  Device& phone = h.AddDevice("phone");
  HttpPlayerServices& client = backend.Attach(phone);
  auto run = [&](auto call) {
    auto task = h.With(phone, call);
    EXPECT_TRUE(StepUntilDone(h, task));
    return task;
  };
  ASSERT_FALSE(run([&] { return client.Initialise(); }).IsFaulted());
  auto signUp = run([&] { return client.SignUp("Owner", kPassword); });
  ASSERT_FALSE(signUp.IsFaulted()) << FailureText(signUp);
  client.SignOut(true);

  const std::string url = backend.Url();
  const int port = std::stoi(url.substr(url.rfind(':') + 1));
  auto stranger = [&](const std::string& password) {
    RawConnection connection(port, "127.0.0.2");
    return connection.Call("POST", "/v1/players/signin", nlohmann::json{{"user_name", "owner"}, {"password", password}}).status;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stranger("Guess#" + std::to_string(1000 + i)), 401);
  EXPECT_EQ(stranger("Guess#2000"), 429);
  EXPECT_EQ(stranger(kPassword), 429);  // locked there, even with the right password

  auto owner = run([&] { return client.SignIn("Owner", kPassword); });
  EXPECT_FALSE(owner.IsFaulted()) << FailureText(owner);
  EXPECT_TRUE(client.IsSignedIn());
  EXPECT_EQ(stranger("Guess#3000"), 429);
}

}  // namespace
}  // namespace redline::testing
