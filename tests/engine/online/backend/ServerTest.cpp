/*
 * Runs the backend through its HTTP routes and checks status codes, error kinds, stored state and
 * what ends up in the database files and request log. Each test builds its own TestBackend, so
 * accounts and lowered limits do not carry over. The usual path is to create a player, pass the
 * returned access token to later calls and read the result back with a separate request. Some
 * tests also restart or stop the server in between.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "TestBackend.h"

namespace redline {
namespace {

using nlohmann::json;
const std::string Password = "Secret#123";

TEST(BackendServer, MalformedBodiesAreRefusedAndTheServerCarriesOn) {
  TestBackend backend;
  std::string token = backend.NewPlayer();
  // Broken JSON, valid JSON that is not an object, an empty body, invalid UTF-8 and an object with
  // trailing bytes must all end in the same answer.
  for (std::string body : {"{", "[1,2]", "\"text\"", "", "{\"user_name\": \"\xff\xfe\"}", "{\"a\":1}garbage"}) {
    auto answer = backend.Raw("POST", "/v1/players/signin", body);
    EXPECT_EQ(answer.status, 400) << body;
    EXPECT_EQ(answer.Kind(), "bad_request");
    EXPECT_EQ(answer.Message(), "the body must be a JSON object") << body;
  }
  // This body is a proper object, so the refusal has to come from the type of user_name.
  EXPECT_EQ(backend.Call("POST", "/v1/players/signin", json{{"user_name", 5}, {"password", "x"}}).status, 400);
  // The brackets balance, so this is valid JSON of about 100 kB nested 50000 deep, and a syntax
  // error cannot be what refuses it.
  std::string deep = "{\"user_name\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
  EXPECT_EQ(backend.Raw("POST", "/v1/players/signin", deep).status, 400);  // deep nesting does not exhaust the stack
  EXPECT_EQ(backend.Call("PUT", "/v1/me/entries", json{{"entries", json::array()}}, token).status, 400);
  // The token from before the bad requests still works, which shows that the server survived them.
  EXPECT_EQ(backend.Call("GET", "/v1/me", {}, token).status, 200);
}

TEST(BackendServer, OversizedRequestsAreRefused) {
  TestBackend backend([](ServicesOptions& o) { o.limits.requestBytes = 4096; });
  std::string token = backend.NewPlayer();
  // The value alone is 5000 bytes, over the 4096 limit before the JSON around it is counted.
  auto answer = backend.Save(token, {{"Big", Text(std::string(5000, 'x'))}});
  EXPECT_EQ(answer.status, 413);
  EXPECT_EQ(answer.Kind(), "too_large");
  // A refused save must leave nothing behind, not even part of the entry.
  EXPECT_EQ(backend.Call("GET", "/v1/me/entries", {}, token).body["entries"], json::object());
}

TEST(BackendServer, UnknownRoutesAnswerWithTheErrorShape) {
  TestBackend backend;
  auto answer = backend.Call("GET", "/v1/nothing");
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.Kind(), "not_found");
}

TEST(BackendServer, ARestartOnTheSameDataDirKeepsEverything) {
  TestBackend backend;
  auto up = backend.SignUp("Keeper", Password);
  std::string token = up.body["access_token"];
  backend.Save(token, {{"Coins", Int(42)}, {"Bonus", Float(0.5)}});
  backend.Call("PUT", "/v1/me/display-name", json{{"display_name", "Keeper"}}, token);
  backend.Call("POST", "/v1/leaderboards/PlayTimeLeaderboard/scores", json{{"score", 12.5}}, token);

  backend.Restart();
  // Entries come back as text whatever type they were saved with: Int(42) reads as "42". The extra
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(backend.Call("GET", "/v1/me/entries", {}, token).body["entries"], (json{{"Coins", "42"}, {"Bonus", "0.5"}}));
  auto in = backend.SignIn("Keeper", Password);
  ASSERT_EQ(in.status, 200);
  EXPECT_EQ(in.body["player_id"], up.body["player_id"]);
  // The refresh token was issued before the restart, so sessions have to be stored on disk and not
  // only in the server's memory.
  auto refreshed = backend.Call("POST", "/v1/sessions/refresh", json{{"refresh_token", up.body["refresh_token"]}});
  EXPECT_EQ(refreshed.status, 200);
  auto top = backend.Call("GET", "/v1/leaderboards/PlayTimeLeaderboard/scores", {}, in.body["access_token"]);
  EXPECT_EQ(top.body["entries"], json::array({{{"player_id", up.body["player_id"]}, {"display_name", "Keeper"}, {"score", 12.5}}}));
}

TEST(BackendServer, DatabaseIsOwnerOnlyInWalModeAndHoldsNoSecrets) {
  TestBackend backend;
  auto up = backend.SignUp("Secretive", Password);
  std::string access = up.body["access_token"];
  std::string refresh = up.body["refresh_token"];
  backend.Save(access, {{"Coins", Int(1)}});
  backend.server->Stop();

  auto file = backend.DataDir() / "services.sqlite3";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::string bytes;
  // In WAL mode recent commits may not have reached the main file yet, so both files are searched.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream in(file.string() + suffix, std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(in), {});
  }
  // SQLite deletes this file when the last connection closes cleanly. Finding it shows WAL mode,
  // with the database still open after Stop().
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
  // Finding a password hash proves that the bytes searched include the account, so the missing
  // secrets below are not the result of an empty read.
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
  for (const auto& secret : {Password, access, refresh}) EXPECT_EQ(bytes.find(secret), std::string::npos);
}

TEST(BackendServer, RequestLogCarriesNoPasswordTokenOrQuery) {
  TestBackend backend;
  auto up = backend.SignUp("Logged", Password);
  std::string access = up.body["access_token"];
  backend.SignIn("Logged", "Wrong#Pass1");
  backend.Call("POST", "/v1/sessions/refresh", json{{"refresh_token", up.body["refresh_token"]}});
  backend.Call("GET", "/v1/leaderboards/PlayTimeLeaderboard/scores?limit=7", {}, access);
  // The server logs a request after its answer is sent, so the last line can trail the answer.
  auto lines = backend.LogLines();
  // Four requests were made, so four lines are due. The wait is bounded at 400 polls of 5 ms,
  // about two seconds.
  for (int i = 0; i < 400 && lines.size() < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines = backend.LogLines();
  }
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "POST /v1/players/signup 200");
  for (const auto& line : lines) {
    // None of the requested paths contains "limit", so a match could only come from the query
    // string.
    for (const std::string& secret : {Password, access, up.body["refresh_token"].get<std::string>(), std::string("limit")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST(BackendServer, ConcurrentSignUpsOfOneNameLeaveOneAccount) {
  TestBackend backend;
  int port = backend.server->Port();
  std::atomic<int> created{0}, taken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      // A client per thread means a connection per thread, which lets the eight sign-ups overlap.
      httplib::Client client("127.0.0.1", port);
      auto result = client.Post("/v1/players/signup", json{{"user_name", "Racer"}, {"password", Password}}.dump(),
                                "application/json");
      if (result && result->status == 200) ++created;
      if (result && result->status == 409) ++taken;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(created.load(), 1);
  // One success and seven conflicts account for all eight threads, so a dropped connection or any
  // other status fails the test too.
  EXPECT_EQ(taken.load(), 7);
}

// A full disk (here the database's own size cap, which SQLite reports the same way) refuses the
// write with its own kind, logs SQLite's cause, and the next write that fits goes through.
TEST(BackendServer, AFullDiskAnswersStorageFullAndRecovers) {
  TestBackend backend([](ServicesOptions& o) { o.limits.databasePages = 96; });
  std::string token = backend.NewPlayer();
  const std::string big(60 << 10, 'x');
  TestBackend::Answer answer;
  // Each save uses a new name, so the data grows instead of being replaced. With 4096-byte pages,
  // 96 pages are 384 KiB, which cannot hold seven values of 60 KiB; 64 rounds are more than
  // enough.
  for (int i = 0; i < 64; ++i) {
    answer = backend.Save(token, json{{"Big" + std::to_string(i), Text(big)}});
    if (answer.status != 200) break;
  }
  ASSERT_EQ(answer.status, 507) << answer.raw;
  EXPECT_EQ(answer.Kind(), "storage_full");
  EXPECT_EQ(answer.Message(), "server storage full");
  auto lines = backend.LogLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) {
                           // Comparing with 0 anchors the match at the start of the line, while
                           // anything may follow "full".
                           return line.find("PUT /v1/me/entries 507 (sqlite: database or disk is full") == 0;
                         }),
            lines.end());
  // Overwriting two large values with short ones needs little new space and leaves room for the
  // entry saved next.
  ASSERT_EQ(backend.Save(token, json{{"Big0", Text("small")}, {"Big1", Text("small")}}).status, 200);
  EXPECT_EQ(backend.Save(token, json{{"Coins", Int(5)}}).status, 200);
  EXPECT_EQ(backend.Load(token, {"Coins"}).body["entries"]["Coins"], "5");
}

TEST(BackendServer, StartRefusesAnAddressInUse) {
  TestBackend backend;
  TempDir other;
  // The second server gets its own data directory, so the port is what the two compete for.
  auto options = TestBackend::FastOptions(other.Path(), backend.clockMs, backend.log, backend.logMutex);
  ServicesServer second(options);
  EXPECT_THROW(second.Start("127.0.0.1", backend.server->Port()), std::runtime_error);
}

}  // namespace
}  // namespace redline
