/*
 * Tests the HTTP client against the real backend, a scripted server with odd answers, and a port
 * where the backend has gone. The checks cover how an answer becomes a JSON value or a typed
 * failure, which thread completions run on, that slow calls overlap, and that pending calls
 * complete when the client is destroyed. SendAndWait turns the callback interface into a blocking
 * call, so most tests read as a request followed by checks on its Outcome.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "TestBackend.h"
#include "online/client/HttpClient.h"

namespace redline {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Sends one request and waits for its completion, noting the thread it ran on.
struct Outcome {
  HttpResult result;
  std::thread::id thread;
};

// The thread id is taken inside the callback, the only place where it names the thread running the
// completion. The 20 s limit is above the longest client timeout used here, 10 s, so it trips only
// if no completion comes at all.
Outcome SendAndWait(HttpClient& client, HttpRequest request) {
  std::promise<Outcome> promise;
  client.Send(std::move(request), [&](HttpResult result) {
    promise.set_value(Outcome{std::move(result), std::this_thread::get_id()});
  });
  auto future = promise.get_future();
  if (future.wait_for(20s) != std::future_status::ready) throw std::runtime_error("no completion");
  return future.get();
}

HttpRequest Post(const std::string& path, const json& body, const std::string& bearer = "") {
  return HttpRequest{"POST", path, body.dump(), bearer, false, std::nullopt};
}

// A scripted HTTP server for answers the real backend never gives.
class OddServer {
 public:
  // The order matters: routes are registered first, binding then fixes the port, and only then
  // does the thread start to listen. Waiting for is_running means that a test can connect, or stop
  // the server, as soon as the constructor returns.
  OddServer() {
    // 600 ms is well over the 200 ms timeout of one test and well under the 5 s of the others, so
    // one route serves both timeouts and overlapping calls.
    server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(600ms);
      response.set_content("{}", "application/json");
    });
    server.Get("/crash", [](const httplib::Request&, httplib::Response& response) {
      // The body contains the word "secret" so that a failure text quoting it would be noticed.
      response.status = 500;
      response.set_content("stack trace with secret-token-123", "text/plain");
    });
    server.Get("/html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html>hello</html>", "text/html");
    });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{\"x\":\"" + std::string(100000, 'x') + "\"}", "application/json");
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
      // Nothing is expected to listen on port 1, so a client that followed the redirect would
      // report a connection failure and not the 302.
      response.set_redirect("http://127.0.0.1:1/elsewhere");
    });
    server.Get("/refusal", [](const httplib::Request&, httplib::Response& response) {
      response.status = 403;
      // In the raw string the escapes reach the JSON parser intact, so the decoded message holds a
      // real newline and a control character. The client must drop both, giving "linebreak".
      response.set_content(R"({"error":{"kind":"nope","message":"line\nbreak\u0007"}})", "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop makes listen_after_bind return. Joining first would wait for ever.
  ~OddServer() {
    server.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

 private:
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

TEST(HttpClient, AnswersOfTheRealBackendBecomeValuesOrRefusals) {
  TestBackend backend;
  // The base URL ends in a slash and every path starts with one, so this also checks that the two
  // are joined into a path the backend knows.
  HttpClient client({"http://127.0.0.1:" + std::to_string(backend.server->Port()) + "/"});
  ASSERT_TRUE(client.Usable());

  // A POST may go out with no body at all.
  auto anonymous = SendAndWait(client, HttpRequest{"POST", "/v1/players/anonymous", std::nullopt, "", false, {}});
  ASSERT_TRUE(anonymous.result.Ok()) << anonymous.result.Error().Describe();
  EXPECT_NE(anonymous.thread, std::this_thread::get_id());  // completions run on the worker
  std::string token = anonymous.result.Value()["access_token"];

  auto saved = SendAndWait(client, HttpRequest{"PUT", "/v1/me/entries",
                                               json{{"entries", {{"Coins", Int(5)}}}}.dump(), token, false, {}});
  ASSERT_TRUE(saved.result.Ok());
  auto loaded = SendAndWait(client, HttpRequest{"GET", "/v1/me/entries", std::nullopt, token, false, {}});
  ASSERT_TRUE(loaded.result.Ok());
  EXPECT_EQ(loaded.result.Value()["entries"]["Coins"], "5");

  const std::string password = "Wrong#Pass1";
  auto refused = SendAndWait(client, Post("/v1/players/signin", json{{"user_name", "nobody"}, {"password", password}}));
  ASSERT_FALSE(refused.result.Ok());
  const auto& failure = refused.result.Error();
  // For a refusal in the service's error shape, the service's own message, status and kind are
  // kept next to the client's broader FailureKind.
  EXPECT_EQ(failure.kind, FailureKind::Authentication);
  EXPECT_EQ(failure.message, "Invalid username or password");
  EXPECT_EQ(failure.httpStatus, 401);
  EXPECT_EQ(failure.serviceKind, "invalid_credentials");
  EXPECT_EQ(failure.Describe(), "AuthenticationError: Invalid username or password (HTTP 401 invalid_credentials)");

  // The backend never issued this token. Its service kind differs from that of a wrong password,
  // yet both map to Authentication.
  auto expired = SendAndWait(client, HttpRequest{"GET", "/v1/me", std::nullopt, std::string(43, 'A'), false, {}});
  EXPECT_EQ(expired.result.Error().kind, FailureKind::Authentication);
  EXPECT_EQ(expired.result.Error().serviceKind, "unauthorized");
}

TEST(HttpClient, FailuresGetTheirKindAndNeverQuoteBodiesOrTokens) {
  OddServer odd;
  // 1000 is the answer size limit: the /huge body has over 100,000 bytes, while the other answers
  // stay below it.
  HttpClient client({odd.Url(), 10000ms, 1000});
  const std::string token = "very-secret-bearer-token";
  // text is the whole expected description, so any extra detail taken from an answer fails the
  // comparison. Note that /html is a failure despite its status 200, because the body is not JSON.
  struct Case {
    std::string path;
    FailureKind kind;
    std::string text;
  } cases[] = {
      {"/slow", FailureKind::Timeout, "Timeout: GET /slow: no answer in time"},
      {"/crash", FailureKind::Server, "ServerError: GET /crash: the service failed (HTTP 500)"},
      {"/html", FailureKind::Server, "ServerError: GET /html: malformed answer (HTTP 200)"},
      {"/huge", FailureKind::Server, "ServerError: GET /huge: answer too large"},
      {"/redirect", FailureKind::Server, "ServerError: GET /redirect: the service failed (HTTP 302)"},  // not followed
      {"/refusal", FailureKind::Authentication, "AuthenticationError: linebreak (HTTP 403 nope)"},
  };
  for (const auto& c : cases) {
    std::optional<std::chrono::milliseconds> timeout;
    if (c.kind == FailureKind::Timeout) timeout = 200ms;  // the answer takes 600 ms
    auto outcome = SendAndWait(client, HttpRequest{"GET", c.path, std::nullopt, token, false, timeout});
    ASSERT_FALSE(outcome.result.Ok()) << c.path;
    EXPECT_EQ(outcome.result.Error().kind, c.kind) << c.path;
    EXPECT_EQ(outcome.result.Error().Describe(), c.text);
    // Both the bearer token and the /crash body contain "secret", so one search covers both.
    EXPECT_EQ(outcome.result.Error().Describe().find("secret"), std::string::npos);
  }
}

TEST(HttpClient, NoServerIsATransportFailure) {
  // Starting a backend and destroying it yields a port that was in use a moment ago and now has no
  // listener.
  int port;
  {
    TestBackend gone;
    port = gone.server->Port();
  }
  HttpClient client({"http://127.0.0.1:" + std::to_string(port)});
  auto outcome = SendAndWait(client, HttpRequest{"GET", "/v1/me", std::nullopt, "tok", false, {}});
  ASSERT_FALSE(outcome.result.Ok());
  EXPECT_EQ(outcome.result.Error().kind, FailureKind::Transport);
  // Only the start is compared, as the rest of the text describes the connection error and may
  // vary.
  EXPECT_EQ(outcome.result.Error().Describe().rfind("TransportError: GET /v1/me: ", 0), 0u)
      << outcome.result.Error().Describe();
}

TEST(HttpClient, PlainHttpIsRefusedBeyondLoopback) {
  struct Case {
    std::string url;
    bool usable;
  } cases[] = {
      {"http://127.0.0.1:8080", true},  {"http://127.9.9.9", true},      {"http://localhost:1/", true},
      {"http://[::1]:8080", true},      {"https://services.example", true},
      {"http://services.example", false}, {"http://10.0.0.1:80", false}, {"http://127.0.0.1.example", false},
      {"http://user@127.0.0.1", false}, {"ftp://127.0.0.1", false},     {"", false},
      {"https://", false},
  };
  for (const auto& c : cases) {
    HttpClient client({c.url});
    EXPECT_EQ(client.Usable(), c.usable) << c.url;
    if (!c.usable) {
      // An unusable client still completes the call, with a failure, so callers need no separate
      // path for it.
      auto outcome = SendAndWait(client, HttpRequest{"GET", "/v1/me", std::nullopt, "", false, {}});
      EXPECT_EQ(outcome.result.Error().kind, FailureKind::NotInitialised) << c.url;
    }
  }
}

TEST(HttpClient, ManyCallsOverlapAndAllComplete) {
  OddServer odd;
  HttpClient client({odd.Url(), 5000ms});
  constexpr int Calls = 8;
  // The vector has its full size before the first Send, so the references used by the callbacks
  // stay valid. Each callback copies i and sets only its own promise.
  std::vector<std::promise<bool>> done(Calls);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Calls; ++i) {
    client.Send(HttpRequest{"GET", "/slow", std::nullopt, "", false, {}},
                [&, i](HttpResult result) { done[i].set_value(result.Ok()); });
  }
  for (auto& promise : done) EXPECT_TRUE(promise.get_future().get());
  // Eight 600 ms answers one after another would take 4.8 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(HttpClient, DestroyingTheClientCompletesPendingCalls) {
  OddServer odd;
  // Declared outside the block so that it outlives the client, whose destruction is what completes
  // the call.
  std::promise<ServiceFailure> pending;
  {
    HttpClient client({odd.Url(), 5000ms});
    client.Send(HttpRequest{"GET", "/slow", std::nullopt, "", false, {}},
                [&](HttpResult result) { pending.set_value(result.Error()); });
    // Gives the request time to get under way. With an answer that takes 600 ms it is still
    // pending when the block ends.
    std::this_thread::sleep_for(50ms);
  }
  auto failure = pending.get_future().get();
  EXPECT_EQ(failure.kind, FailureKind::Transport);
  EXPECT_EQ(failure.message, "the services client has shut down");
}

}  // namespace
}  // namespace redline
