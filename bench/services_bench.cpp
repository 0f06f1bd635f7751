// Player-services backend under load on loopback: cloud saves and sign-ins from 8 client threads
// (keep-alive HTTP connections), with each thread's p99 latency. Production password cost.
// Goals: >= 10,000 cloud saves/s and >= 80 sign-ins/s.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/backend/ServicesServer.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Runs a real server in this process over a data directory of its own, which lives exactly as long
// as the object.
class Backend {
 public:
  Backend() {
    // mkdtemp overwrites the six X characters in place, so the path has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "redline-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    redline::ServicesOptions options;
    options.dataDir = dir;
    server = std::make_unique<redline::ServicesServer>(options);
    // Port 0 lets the system pick a free port, and the returned number is the one clients must
    // connect to.
    port = server->Start("127.0.0.1", 0);
  }
  ~Backend() {
    // The server goes first, so its data directory isn't deleted while it is still running.
    server.reset();
    std::filesystem::remove_all(dir);
  }
  int port = 0;

 private:
  std::filesystem::path dir;
  std::unique_ptr<redline::ServicesServer> server;
};

// Built once by whichever benchmark thread gets here first while the others wait, and destroyed at
// program exit. Both benchmarks therefore load the same server and data directory.
Backend& Shared() {
  static Backend backend;
  return backend;
}

std::unique_ptr<httplib::Client> Connect() {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", Shared().port);
  client->set_keep_alive(true);
  // Without this, small writes can be held back to be merged, and that wait would show up as
  // latency.
  client->set_tcp_nodelay(true);
  client->set_read_timeout(30);
  return client;
}

// Sorts the samples in place and picks percentiles by index: 200 samples give indexes 100 and 198.
// The rate adds up the samples of all threads, while each percentile is the mean of the threads'
// own values, not a percentile of the pooled samples.
void Report(benchmark::State& state, std::vector<double>& microseconds, const char* rate) {
  if (microseconds.empty()) return;
  std::sort(microseconds.begin(), microseconds.end());
  state.counters[rate] = benchmark::Counter(static_cast<double>(microseconds.size()), benchmark::Counter::kIsRate);
  state.counters["p50_us"] = benchmark::Counter(microseconds[microseconds.size() / 2], benchmark::Counter::kAvgThreads);
  state.counters["p99_us"] = benchmark::Counter(microseconds[microseconds.size() * 99 / 100], benchmark::Counter::kAvgThreads);
}

// The hub's five entries, as every change of the collection writes them.
void CloudSaves(benchmark::State& state) {
  auto client = Connect();
  auto player = client->Post("/v1/players/anonymous", "{}", "application/json");
  if (!player || player->status != 200) return state.SkipWithError("no anonymous player");
  const httplib::Headers bearer{{"Authorization", "Bearer " + json::parse(player->body)["access_token"].get<std::string>()}};
  std::vector<double> latencies;
  int coins = 0;
  for (auto _ : state) {
    json body{{"entries",
               {{"Coins", {{"type", "int"}, {"value", ++coins}}},
                {"CoinBonusPercent", {{"type", "float"}, {"value", 0.0}}},
                {"SelectedCar", {{"type", "text"}, {"value", "Sedan"}}},
                {"UnlockedCars", {{"type", "text"}, {"value", "Sedan|Coupe"}}},
                {"AdUnlockedCars", {{"type", "text"}, {"value", "Roadster:46000.5"}}}}}};
    // The clock starts after the JSON is built, but dump() runs inside the measured span.
    auto start = Clock::now();
    auto answer = client->Put("/v1/me/entries", bearer, body.dump(), "application/json");
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!answer || answer->status != 200) return state.SkipWithError("cloud save failed");
  }
  Report(state, latencies, "saves_per_s");
}

void SignIns(benchmark::State& state) {
  // Shared by all threads and kept across repeated runs of the function, so each sign-up gets a
  // fresh name: bench0, bench1 and so on.
  static std::atomic<int> names{0};
  auto client = Connect();
  const std::string credentials =
      json{{"user_name", "bench" + std::to_string(names++)}, {"password", "Secret#123"}}.dump();
  auto account = client->Post("/v1/players/signup", credentials, "application/json");
  if (!account || account->status != 200) return state.SkipWithError("sign-up failed");
  std::vector<double> latencies;
  for (auto _ : state) {
    auto start = Clock::now();
    auto answer = client->Post("/v1/players/signin", credentials, "application/json");
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!answer || answer->status != 200) return state.SkipWithError("sign-in failed");
  }
  Report(state, latencies, "signins_per_s");
}

// Rates are taken over wall-clock time, since a client thread mostly waits for its answer and uses
// little CPU time.
BENCHMARK(CloudSaves)->Threads(8)->UseRealTime()->MinTime(3.0);
BENCHMARK(SignIns)->Threads(8)->UseRealTime()->MinTime(4.0);

}  // namespace
