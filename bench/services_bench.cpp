// Player-services backend under load on loopback: cloud saves and sign-ins from 8 client threads
// (keep-alive HTTP connections), with each thread's p99 latency; 1,000 players saving at once, each
// on its own keep-alive connection; and 8 players saving beside 64 clients that send a request a
// byte at a time. Production password cost; the players count as 1,000 addresses (no limit per
// address). Goals: >= 10,000 cloud saves/s, >= 80 sign-ins/s, p99 under 100 ms for the 1,000.
// Also the shipped media route: the radio's track to 8 clients at once.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "online/backend/ServicesServer.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

class Backend {
 public:
  // `manyAddresses`: the clients stand for that many players on addresses of their own, so the
  // limits per address are lifted.
  explicit Backend(bool manyAddresses = true) {
    std::string pattern = (std::filesystem::temp_directory_path() / "redline-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    redline::ServicesOptions options;
    options.dataDir = dir;
    options.mediaDir = std::filesystem::path(REDLINE_MEDIA_DIR);
    if (manyAddresses) {
      options.connections.perAddress = 0;
      options.creation.anonymousPerAddress = 1 << 30;
      options.creation.signUpsPerAddress = 1 << 30;
    }
    server = std::make_unique<redline::ServicesServer>(options);
    port = server->Start("127.0.0.1", 0);
  }
  ~Backend() {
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
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  auto client = std::make_unique<httplib::Client>("127.0.0.1", Shared().port);
  client->set_keep_alive(true);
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

// A player with a keep-alive connection, saving the hub's five entries as every change of the
// collection writes them.
class Saver {
 public:
  Saver() : client(Connect()) {
    auto player = client->Post("/v1/players/anonymous", "{}", "application/json");
    if (player && player->status == 200) {
      bearer = {{"Authorization", "Bearer " + json::parse(player->body)["access_token"].get<std::string>()}};
    }
  }
  bool Ready() const { return !bearer.empty(); }
  // Microseconds the save took, or a negative number when it failed.
  double Save() {
    json body{{"entries",
               {{"Coins", {{"type", "int"}, {"value", ++coins}}},
                {"CoinBonusPercent", {{"type", "float"}, {"value", 0.0}}},
                {"SelectedCar", {{"type", "text"}, {"value", "Sedan"}}},
                {"UnlockedCars", {{"type", "text"}, {"value", "Sedan|Coupe"}}},
                {"AdUnlockedCars", {{"type", "text"}, {"value", "Roadster:46000.5"}}}}}};
    auto start = Clock::now();
    auto answer = client->Put("/v1/me/entries", bearer, body.dump(), "application/json");
    if (!answer || answer->status != 200) return -1;
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }

 private:
  std::unique_ptr<httplib::Client> client;
  httplib::Headers bearer;
  int coins = 0;
};

void CloudSaves(benchmark::State& state) {
  Saver saver;
  if (!saver.Ready()) return state.SkipWithError("no anonymous player");
  std::vector<double> latencies;
  for (auto _ : state) {
    double took = saver.Save();
    if (took < 0) return state.SkipWithError("cloud save failed");
    latencies.push_back(took);
  }
  Report(state, latencies, "saves_per_s");
}

// The radio's first track (425 KB) fetched over and over from the /media/ route on keep-alive
// connections, as players opening the menu would: requests and megabytes a second, p50 and p99.
void MediaTrack(benchmark::State& state) {
  auto client = Connect();
  std::vector<double> latencies;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    auto answer = client->Get("/media/music/CityDrive.mp3");
    if (!answer || answer->status != 200) return state.SkipWithError("the track was not served");
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    bytes += answer->body.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  Report(state, latencies, "tracks_per_s");
}

// 1,000 players, each on a connection of its own, all saving at the same moment; 10 such rounds.
void ThousandPlayersSavingAtOnce(benchmark::State& state) {
  constexpr int Players = 1000, Rounds = 10;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Saver>> savers;
    for (int i = 0; i < Players; ++i) savers.push_back(std::make_unique<Saver>());
    std::vector<std::vector<double>> took(Players);
    std::atomic<int> failed{0};
    std::barrier together(Players);
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < Players; ++i) {
      threads.emplace_back([&, i] {
        for (int round = 0; round < Rounds; ++round) {
          together.arrive_and_wait();
          double micros = savers[i]->Ready() ? savers[i]->Save() : -1;
          if (micros < 0) ++failed;
          else took[i].push_back(micros);
        }
      });
    }
    for (auto& thread : threads) thread.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& one : took) all.insert(all.end(), one.begin(), one.end());
    std::sort(all.begin(), all.end());
    // Failures (no answer within the client's 30 s) are counted, not fatal: they are the result.
    state.counters["failed"] = failed.load();
    if (all.empty()) return state.SkipWithError("every save failed");
    state.counters["saves_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_us"] = all[all.size() / 2];
    state.counters["p99_us"] = all[all.size() * 99 / 100];
  }
}

// Sockets that send a request's header a byte at a time and never finish it.
class SlowClients {
 public:
  explicit SlowClients(int count) {
    for (int i = 0; i < count; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in target{};
      target.sin_family = AF_INET;
      target.sin_port = htons(static_cast<uint16_t>(Shared().port));
      ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
        const char start[] = "PUT /v1/me/entries HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        ::send(fd, start, sizeof start - 1, MSG_NOSIGNAL);
      }
      sockets.push_back(fd);
    }
    trickle = std::thread([this] {
      while (!done) {
        for (int fd : sockets) ::send(fd, "x", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
  }
  ~SlowClients() {
    done = true;
    trickle.join();
    for (int fd : sockets) ::close(fd);
  }

 private:
  std::vector<int> sockets;
  std::atomic<bool> done{false};
  std::thread trickle;
};

std::unique_ptr<SlowClients>& Slow() {
  static std::unique_ptr<SlowClients> slow;
  return slow;
}

void SavesBesideSlowClients(benchmark::State& state) { CloudSaves(state); }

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

// An attacker guessing one name's password from 16 addresses, 5 connections each, for 20 s, at
// the production limits; meanwhile the owner signs in from an address of its own.
void AttackerGuessesOnOneName(benchmark::State& state) {
  using redline::RawConnection;
  constexpr int Addresses = 16, ConnectionsEach = 5;
  constexpr auto Attack = std::chrono::seconds(20);
  for (auto _ : state) {
    Backend backend(false);
    const json owner{{"user_name", "Victim"}, {"password", "Secret#123"}};
    if (RawConnection(backend.port, "127.0.6.1").Call("POST", "/v1/players/signup", owner).status != 200) {
      return state.SkipWithError("sign-up failed");
    }
    std::atomic<int> judged{0}, refused{0};
    auto end = Clock::now() + Attack;
    std::vector<std::thread> attackers;
    for (int a = 0; a < Addresses * ConnectionsEach; ++a) {
      attackers.emplace_back([&, a] {
        RawConnection connection(backend.port, "127.0.7." + std::to_string(1 + a / ConnectionsEach));
        for (int guess = 0; Clock::now() < end; ++guess) {
          json body{{"user_name", "Victim"}, {"password", "Guess#" + std::to_string(a * 100000 + guess)}};
          int status = connection.Call("POST", "/v1/players/signin", body).status;
          if (status == 401) ++judged;
          if (status == 429) {
            ++refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }
      });
    }
    std::this_thread::sleep_for(Attack / 2);
    auto start = Clock::now();
    int ownerStatus = RawConnection(backend.port, "127.0.6.2").Call("POST", "/v1/players/signin", owner).status;
    double ownerMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (auto& thread : attackers) thread.join();
    if (ownerStatus != 200) return state.SkipWithError("the owner was refused");
    state.counters["guesses_judged"] = judged.load();
    state.counters["guesses_per_s"] = judged.load() / std::chrono::duration<double>(Attack).count();
    state.counters["refused"] = refused.load();
    state.counters["owner_signin_ms"] = ownerMs;
  }
}

BENCHMARK(CloudSaves)->Threads(8)->UseRealTime()->MinTime(3.0);
BENCHMARK(MediaTrack)->Threads(8)->UseRealTime()->MinTime(3.0);
BENCHMARK(ThousandPlayersSavingAtOnce)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SavesBesideSlowClients)
    ->Setup([](const benchmark::State&) { Slow() = std::make_unique<SlowClients>(64); })
    ->Teardown([](const benchmark::State&) { Slow().reset(); })
    ->Threads(8)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(SignIns)->Threads(8)->UseRealTime()->MinTime(4.0);
BENCHMARK(AttackerGuessesOnOneName)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
