// The redline-services executable as a separate process: start-up line, serving, clean stop.
#ifdef REDLINE_SERVICES_BINARY

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestBackend.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child gets
// the test's environment.
extern char** environ;

namespace redline {
namespace {

using nlohmann::json;

// A running redline-services; its first stdout line gives the port.
class ServicesProcess {
 public:
  // Starts the binary with its stdout on a pipe and blocks until the first line is complete or the
  // child closes its output. When the constructor returns, a server that printed its line can be
  // contacted through Port().
  explicit ServicesProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), REDLINE_SERVICES_BINARY);
    // The pointers refer to the strings in args, so args must not change until posix_spawn has
    // returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, REDLINE_SERVICES_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now, so read reports the end once the child exits. A
    // child that prints nothing leaves firstLine empty instead of hanging the test.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
    ::close(out[0]);
  }
  // Kills a child that a failed assertion left running. The check matters: after Stop or Wait pid
  // is -1, and kill with -1 would signal every process the user may signal.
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
    pid = -1;
    // A child ended by the signal itself, not by its own exit, yields -1 and so cannot pass for a
    // clean stop.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // For a child that ends by itself. It sends no signal and has no time limit, so it must not be
  // used on a process that keeps serving.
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
  // Both rounds use one data directory. The SIGTERM round creates the player and saves Coins, and
  // the SIGINT round starts a new process and reads them with the same token.
  for (int signal : {SIGTERM, SIGINT}) {
    ServicesProcess process({"--port", "0", "--data-dir", dir.Path().string()});
    // rfind with position 0 can match only at the start, so this is a prefix test. The port after
    // it varies, because port 0 lets the system choose.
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
    // SQLite removes the -wal file when the last connection closes properly, so a leftover would
    // mean that the process ended without closing its database.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "services.sqlite3-wal"));  // closed and checkpointed
  }
}

TEST(ServicesProcess, BadArgumentsPrintUsage) {
  TempDir dir;
  // In turn: no data directory, no port, a port above 65535, a port that is not a number, and an
  // unknown option. Each must make the program exit with status 2.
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
