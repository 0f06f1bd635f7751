// The redline-services executable as a separate process: start-up line, serving, clean stop.
#ifdef REDLINE_SERVICES_BINARY

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "RawConnection.h"
#include "TestBackend.h"

// POSIX expects the program to declare this itself. It is handed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace redline {
namespace {

using nlohmann::json;

// A running redline-services; its first stdout line gives the port.
class ServicesProcess {
 public:
  // Starts the program with its stdout on a pipe and blocks until the first line is complete or
  // the stream ends, so the port can be read as soon as the constructor returns.
  explicit ServicesProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program name becomes argv[0]. It has to go in before the pointers are taken below,
    // because inserting moves the strings they point into.
    args.insert(args.begin(), REDLINE_SERVICES_BINARY);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, REDLINE_SERVICES_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Reading also ends when the child exits without printing a newline. That end of stream
    // arrives only because the parent has closed its own copy of the write end.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
    ::close(out[0]);
  }
  // Kills a child that neither Stop() nor Wait() has reaped, for instance after a failed ASSERT.
  // The check on pid matters: kill() with -1 would signal every process the user may signal.
  ~ServicesProcess() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  int Port() const {
    auto colon = firstLine.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(firstLine.c_str() + colon + 1);
  }

  // Sends the signal and returns the exit status.
  int Stop(int signal) {
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child is reaped, so its pid may be reused; -1 tells the destructor to leave it alone.
    pid = -1;
    // Death by a signal gives -1, so a process that does not handle SIGTERM cannot pass for one
    // that exited with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Sends no signal, so it returns only for a process that ends by itself.
  int Wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string firstLine;

 private:
  pid_t pid = -1;
};

TEST(ServicesProcess, ServesAndStopsCleanlyOnEitherSignalKeepingItsData) {
  TempDir dir;
  std::string token;
  // Both rounds share the directory and the token: the first saves and stops on SIGTERM, the
  // second reads the value back and stops on SIGINT.
  for (int signal : {SIGTERM, SIGINT}) {
    ServicesProcess process({"--port", "0", "--data-dir", dir.Path().string()});
    // rfind with position 0 tests only the start of the line, so 0 means that it begins with this
    // text.
    ASSERT_EQ(process.firstLine.rfind("redline-services listening on http://127.0.0.1:", 0), 0u) << process.firstLine;
    httplib::Client client("127.0.0.1", process.Port());
    if (token.empty()) {
      auto made = client.Post("/v1/players/anonymous", "{}", "application/json");
      ASSERT_TRUE(made);
      token = json::parse(made->body)["access_token"];
      httplib::Headers auth{{"Authorization", "Bearer " + token}};
      ASSERT_EQ(client.Put("/v1/me/entries", auth, R"({"entries":{"Coins":{"type":"int","value":7}}})", "application/json")->status,
                200);
    } else {
      auto loaded = client.Get("/v1/me/entries", {{"Authorization", "Bearer " + token}});
      ASSERT_TRUE(loaded);
      EXPECT_EQ(json::parse(loaded->body)["entries"]["Coins"], "7");  // kept across the restart
    }
    EXPECT_EQ(process.Stop(signal), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "services.sqlite3-wal"));  // closed and checkpointed
  }
}

// Sockets that never send, and sockets that send a header a byte a second, take no worker: the
// players beside them save as quickly as ever.
TEST(ServicesProcess, IdleAndSlowSocketsLeaveHonestSavesUnhindered) {
  TempDir dir;
  ServicesProcess process({"--port", "0", "--data-dir", dir.Path().string()});
  int port = process.Port();
  std::vector<std::unique_ptr<RawConnection>> idle, slow;
  // All 128 sockets are open before the first honest player connects. The slow ones stay inside an
  // unfinished X-Slow header, which each further "x" only lengthens.
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<RawConnection>(port, "127.0.0.8"));
    slow.push_back(std::make_unique<RawConnection>(port, "127.0.0.9"));
    ASSERT_TRUE(slow.back()->Send("PUT /v1/me/entries HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  }
  std::atomic<bool> honestDone{false};
  std::thread trickle([&] {
    while (!honestDone) {
      for (auto& connection : slow) connection->Send("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  std::atomic<int> saved{0};
  std::vector<std::thread> honest;
  for (int p = 0; p < 8; ++p) {
    honest.emplace_back([&, p] {
      RawConnection connection(port, "127.0.0." + std::to_string(20 + p));
      auto player = connection.Call("POST", "/v1/players/anonymous", json::object());
      // A player who could not be created adds no saves, so the total at the end falls short by
      // 25.
      if (player.status != 200) return;
      std::string token = player.body["access_token"];
      for (int i = 0; i < 25; ++i) {
        json entries{{"entries", {{"Coins", {{"type", "int"}, {"value", i}}}}}};
        // Well inside the game client's 10 s timeout, and far below the seconds a stalled pool took.
        if (connection.Call("PUT", "/v1/me/entries", entries, token, std::chrono::seconds(2)).status == 200) ++saved;
      }
    });
  }
  // The trickle has to run until the last honest save is done. It is then joined before the
  // connections it writes to are destroyed.
  for (auto& thread : honest) thread.join();
  honestDone = true;
  trickle.join();
  EXPECT_EQ(saved.load(), 8 * 25);
}

// Players behind one carrier address sign in at once: none is refused. Guesses sent in parallel
// still stop at the limit.
TEST(ServicesProcess, ParallelCorrectSignInsFromOneAddressAreNeverRefused) {
  TempDir dir;
  ServicesProcess process({"--port", "0", "--data-dir", dir.Path().string()});
  int port = process.Port();
  const int players = 40;
  for (int i = 0; i < players; ++i) {
    RawConnection connection(port, "127.0.3." + std::to_string(1 + i));  // sign-ups are limited per address
    ASSERT_EQ(connection.Call("POST", "/v1/players/signup", json{{"user_name", "nat" + std::to_string(i)}, {"password", "Secret#123"}}).status, 200);
  }
  // Gives every request its own thread and connection from 127.0.0.1. The result vector has its
  // full size beforehand and each thread writes only its own slot, so no lock is needed.
  auto inParallel = [port](int count, auto credentials) {
    std::vector<int> statuses(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&, i] {
        RawConnection connection(port, "127.0.0.1");
        statuses[i] = connection.Call("POST", "/v1/players/signin", credentials(i)).status;
      });
    }
    for (auto& thread : threads) thread.join();
    return statuses;
  };
  auto correct = inParallel(players, [](int i) { return json{{"user_name", "nat" + std::to_string(i)}, {"password", "Secret#123"}}; });
  EXPECT_EQ(std::count(correct.begin(), correct.end(), 200), players);

  auto guesses = inParallel(12, [](int i) { return json{{"user_name", "nat0"}, {"password", "Guess#" + std::to_string(1000 + i)}}; });
  // The counts are exact although the guesses overlap: five are judged and the other seven of
  // twelve are turned away. A limiter that counted a failure only after checking the password
  // could let more than five through. The 40 correct sign-ins before, from the same address, must
  // not have used up any of the five.
  EXPECT_EQ(std::count(guesses.begin(), guesses.end(), 401), 5);
  EXPECT_EQ(std::count(guesses.begin(), guesses.end(), 429), 7);
}

TEST(ServicesProcess, BadArgumentsPrintUsage) {
  TempDir dir;
  // In order: no data directory, no port, a port above 65535, a port that is not a number, and an
  // unknown flag.
  std::vector<std::vector<std::string>> cases = {
      {"--port", "0"},
      {"--data-dir", dir.Path().string()},
      {"--port", "70000", "--data-dir", dir.Path().string()},
      {"--port", "x", "--data-dir", dir.Path().string()},
      {"--port", "0", "--data-dir", dir.Path().string(), "--verbose"},
  };
  for (const auto& args : cases) {
    ServicesProcess process(args);
    EXPECT_EQ(process.Wait(), 2);
  }
}

}  // namespace
}  // namespace redline

#endif
