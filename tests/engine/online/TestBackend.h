/*
 * Runs a real ServicesServer inside the test process and speaks to it over loopback HTTP, so tests
 * see the statuses and JSON a client would see. The constructor builds options around a data
 * directory, a shared clock and a shared log, lets the test tune them, then calls Restart to start
 * the server and connect a client. Call turns optional JSON into text and passes it to Raw, and
 * the named helpers reach Raw through Call with fixed paths. The clock, log and mutex are shared
 * pointers because the callbacks in the options keep their own copies of them.
 */
#pragma once

#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/backend/ServicesServer.h"

namespace redline {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
 public:
  // mkdtemp overwrites the trailing XXXXXX in place, so it needs the writable buffer that data()
  // gives. If it fails, the constructor throws and the destructor does not run, so there is
  // nothing to remove.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "redline-online-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  // The error_code overload keeps a failed removal from throwing, which would end the process from
  // inside a destructor.
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// A backend on 127.0.0.1 with an OS-chosen port, a temporary data dir, the cheapest argon2id
// setting, a settable clock and a captured request log; plus JSON helpers to talk to it.
class TestBackend {
 public:
  struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string raw;
    // Gives "" when there is no "error" member. That covers a body that was not JSON too, because
    // contains is false for anything but an object.
    std::string Kind() const { return body.contains("error") ? body["error"].value("kind", "") : ""; }
    std::string Message() const { return body.contains("error") ? body["error"].value("message", "") : ""; }
  };

  static ServicesOptions FastOptions(const std::filesystem::path& dir, std::shared_ptr<std::atomic<long long>> clockMs,
                                     std::shared_ptr<std::vector<std::string>> log, std::shared_ptr<std::mutex> logMutex) {
    ServicesOptions options;
    options.dataDir = dir;
    options.passwordCost = {1, 8192};  // libsodium's minimums: tests only
    options.hashWorkers = 2;
    // The clock is read anew at each call, so AdvanceClock takes effect without a restart.
    options.clock = [clockMs] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(clockMs->load())); };
    options.requestLog = [log, logMutex](const std::string& line) {
      std::lock_guard lock(*logMutex);
      log->push_back(line);
    };
    return options;
  }

  // A test passes dir to use a data directory that it owns. The tune function runs after the
  // defaults, so its values win, and before Restart, because the server receives the options when
  // it is built.
  explicit TestBackend(std::function<void(ServicesOptions&)> tune = {}, const std::filesystem::path* dir = nullptr) {
    options = FastOptions(dir ? *dir : temp.Path(), clockMs, log, logMutex);
    if (tune) tune(options);
    Restart();
  }

  // Stops the server and opens a new one on the same data dir, as after a process restart.
  void Restart() {
    // The old server is destroyed before the new one is built. Assigning the new one directly
    // would leave both open on the same data dir for a moment.
    client.reset();
    server.reset();
    server = std::make_unique<ServicesServer>(options);
    // Port 0 lets the OS choose, so the port can differ after each Restart and the client must be
    // made after Start.
    int port = server->Start("127.0.0.1", 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(10);
  }

  void AdvanceClock(std::chrono::milliseconds span) { *clockMs += span.count(); }

  Answer Call(const std::string& method, const std::string& path, const std::optional<nlohmann::json>& body = {},
              const std::string& token = "") {
    return Raw(method, path, body ? body->dump() : std::string(), token);
  }

  // Sends the body text unchanged, so a test can post what the JSON library would not write. GET
  // ignores the body, and any method other than GET or PUT goes out as POST.
  Answer Raw(const std::string& method, const std::string& path, const std::string& body, const std::string& token = "") {
    httplib::Headers headers;
    // An empty token sends no Authorization header at all, which is how tests make a request
    // without a session.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result result = method == "GET"   ? client->Get(path, headers)
                             : method == "PUT" ? client->Put(path, headers, body, "application/json")
                                               : client->Post(path, headers, body, "application/json");
    // A transport failure throws, while an HTTP error status is a normal answer for the test to
    // check.
    if (!result) throw std::runtime_error("request failed: " + httplib::to_string(result.error()));
    Answer answer{result->status, nlohmann::json::parse(result->body, nullptr, false), result->body};
    return answer;
  }

  Answer SignUp(const std::string& name, const std::string& password, const std::string& token = "") {
    return Call("POST", "/v1/players/signup", nlohmann::json{{"user_name", name}, {"password", password}}, token);
  }
  Answer SignIn(const std::string& name, const std::string& password) {
    return Call("POST", "/v1/players/signin", nlohmann::json{{"user_name", name}, {"password", password}});
  }
  Answer Anonymous() { return Call("POST", "/v1/players/anonymous"); }
  // Access token of a new anonymous player.
  std::string NewPlayer() { return Anonymous().body.at("access_token").get<std::string>(); }

  Answer Save(const std::string& token, const nlohmann::json& entries) {
    return Call("PUT", "/v1/me/entries", nlohmann::json{{"entries", entries}}, token);
  }
  Answer Load(const std::string& token, const std::vector<std::string>& keys) {
    return Call("POST", "/v1/me/entries/query", nlohmann::json{{"keys", keys}}, token);
  }

  std::vector<std::string> LogLines() {
    std::lock_guard lock(*logMutex);
    return *log;
  }

  const std::filesystem::path& DataDir() const { return options.dataDir; }

  // Members are destroyed in reverse order, so temp, declared first, removes its directory after
  // the server that uses it is gone.
  TempDir temp;
  std::shared_ptr<std::atomic<long long>> clockMs = std::make_shared<std::atomic<long long>>(1'766'000'000'000LL);
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::mutex> logMutex = std::make_shared<std::mutex>();
  ServicesOptions options;
  std::unique_ptr<ServicesServer> server;
  std::unique_ptr<httplib::Client> client;
};

inline nlohmann::json Int(long long value) { return {{"type", "int"}, {"value", value}}; }
inline nlohmann::json Float(double value) { return {{"type", "float"}, {"value", value}}; }
inline nlohmann::json Text(const std::string& value) { return {{"type", "text"}, {"value", value}}; }

}  // namespace redline
