/*
 * Starts the server binary as a child process with its stdout on a pipe, then drives it from
 * outside through signals, printed lines and a real ENet connection. The listening line supplies
 * the port the client connects to, so it has to be read first. After that the test alternates
 * between draining the client's inbox and searching the child's output, and ends by checking the
 * exit code.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ScriptedClient.h"
#include "net/transport/EnetTransport.h"

extern char** environ;

namespace redline {
namespace {

// redline-rooms as a process: it says where it listens, serves, prints its counters on SIGUSR1
// and says goodbye to its clients on SIGTERM.
class RoomsProcess {
 public:
  RoomsProcess() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string path = REDLINE_ROOMS_PATH;
    // Port 0 requests any free port, so parallel runs don't collide; the real number comes from
    // the listening line.
    char* argv[] = {path.data(), const_cast<char*>("--port"), const_cast<char*>("0"), const_cast<char*>("--bind"),
                    const_cast<char*>("127.0.0.1"), const_cast<char*>("--regions"), const_cast<char*>("eu,us"),
                    nullptr};
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copy of the write end; if this one stayed open, the pipe would never
    // reach end of file.
    close(pipeEnds[1]);
    output = pipeEnds[0];
  }

  ~RoomsProcess() {
    // A pid that was already waited for may be reused, so signalling it again could hit another
    // process.
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output >= 0) close(output);
  }

  // The output up to the next line holding text, or empty after a few seconds.
  std::string LineWith(const std::string& text) {
    // Up to 500 polls of 10 ms, about five seconds of silence.
    for (int round = 0; round < 500; ++round) {
      size_t found = buffer.find(text);
      if (found != std::string::npos) {
        size_t end = buffer.find('\n', found);
        if (end != std::string::npos) {
          std::string line = buffer.substr(0, end);
          // Consumes the match and everything before it: with "a\nplayers=1\nb", searching
          // "players=" returns "players=1" and leaves "b", so searches must follow the print
          // order.
          buffer.erase(0, end + 1);
          return line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
        }
      }
      pollfd ready{output, POLLIN, 0};
      if (poll(&ready, 1, 10) > 0) {
        char chunk[512];
        ssize_t count = read(output, chunk, sizeof chunk);
        if (count > 0) buffer.append(chunk, static_cast<size_t>(count));
      }
    }
    return {};
  }

  int WaitForExit() {
    int status = 0;
    waitpid(pid, &status, 0);
    exited = true;
    // Death by signal gives -1, which cannot pass for a clean exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;
  int output = -1;
  bool exited = false;
  std::string buffer;
};

TEST(RoomsExecutable, ServesPrintsCountersAndShutsDownCleanly) {
  RoomsProcess rooms;
  ASSERT_GT(rooms.pid, 0);
  std::string listening = rooms.LineWith("listening on 127.0.0.1:");
  ASSERT_FALSE(listening.empty());
  auto port = static_cast<uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));

  auto transport = EnetTransport::CreateClient();
  std::optional<LinkId> link = transport->Connect("127.0.0.1", port);
  ASSERT_TRUE(link.has_value());
  ScriptedClient client(*transport, *link);
  // Drain is what fills the inbox and sets connected, so the condition can change only between
  // rounds.
  auto waitFor = [&](const std::function<bool()>& done) {
    for (int round = 0; round < 500 && !done(); ++round) {
      transport->Wait(10);
      client.Drain();
    }
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return client.connected; }));
  client.Send(msg::Hello{"redline", "1.0", "us", "ann"});
  ASSERT_TRUE(waitFor([&] { return !client.inbox.empty(); }));
  EXPECT_EQ(client.Expect<msg::Welcome>().region, "us");

  kill(rooms.pid, SIGUSR1);
  std::string counters = rooms.LineWith("players=");
  EXPECT_NE(counters.find("players=1"), std::string::npos) << counters;

  kill(rooms.pid, SIGTERM);
  // The Welcome was popped above; left in the inbox, it would end this wait at once.
  ASSERT_TRUE(waitFor([&] { return !client.inbox.empty(); }));
  EXPECT_EQ(client.Expect<msg::Disconnect>().cause, DisconnectCause::ServerDisconnect);
  EXPECT_EQ(rooms.WaitForExit(), 0);
  // Text written before the exit stays readable in the pipe.
  EXPECT_FALSE(rooms.LineWith("redline-rooms stopped").empty());
}

}  // namespace
}  // namespace redline
