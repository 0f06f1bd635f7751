#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedClient.h"
#include "net/protocol/MessageCodec.h"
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
    char* argv[] = {path.data(), const_cast<char*>("--port"), const_cast<char*>("0"), const_cast<char*>("--bind"),
                    const_cast<char*>("127.0.0.1"), const_cast<char*>("--regions"), const_cast<char*>("eu,us"),
                    nullptr};
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output = pipeEnds[0];
  }

  ~RoomsProcess() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output >= 0) close(output);
  }

  // The output up to the next line holding text, or empty after a few seconds.
  std::string LineWith(const std::string& text) {
    for (int round = 0; round < 500; ++round) {
      size_t found = buffer.find(text);
      if (found != std::string::npos) {
        size_t end = buffer.find('\n', found);
        if (end != std::string::npos) {
          std::string line = buffer.substr(0, end);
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
  ASSERT_TRUE(waitFor([&] { return !client.inbox.empty(); }));
  EXPECT_EQ(client.Expect<msg::Disconnect>().cause, DisconnectCause::ServerDisconnect);
  EXPECT_EQ(rooms.WaitForExit(), 0);
  EXPECT_FALSE(rooms.LineWith("redline-rooms stopped").empty());
}

// Resident memory of a process, in MiB; 0 once it is gone.
size_t ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) / 1024;
  }
  return 0;
}

TEST(RoomsExecutable, SurvivesAndServesOthersWhileOneClientFloodsBufferedCalls) {
  // Freed memory is reused at once rather than held by the sanitizer, so what stays resident is
  // what the server keeps.
  std::string sanitizer = getenv("ASAN_OPTIONS") != nullptr ? getenv("ASAN_OPTIONS") : "";
  setenv("ASAN_OPTIONS", (sanitizer + ":quarantine_size_mb=8").c_str(), 1);
  RoomsProcess rooms;
  setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
  ASSERT_GT(rooms.pid, 0);
  std::string listening = rooms.LineWith("listening on 127.0.0.1:");
  ASSERT_FALSE(listening.empty());
  auto port = static_cast<uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));
  const size_t startMiB = ResidentMiB(rooms.pid);

  std::vector<std::unique_ptr<EnetTransport>> transports;
  std::vector<std::unique_ptr<ScriptedClient>> clients;
  auto connect = [&]() -> ScriptedClient& {
    transports.push_back(EnetTransport::CreateClient());
    std::optional<LinkId> link = transports.back()->Connect("127.0.0.1", port);
    EXPECT_TRUE(link.has_value());
    clients.push_back(std::make_unique<ScriptedClient>(*transports.back(), link.value_or(0)));
    return *clients.back();
  };
  auto pump = [&] {
    for (auto& transport : transports) transport->Wait(1);
    for (auto& client : clients) client->Drain();
  };
  auto waitFor = [&](const std::function<bool()>& done) {
    for (int round = 0; round < 3000 && !done(); ++round) pump();
    return done();
  };
  ScriptedClient& attacker = connect();
  ScriptedClient& joiner = connect();
  ScriptedClient& browser = connect();
  ASSERT_TRUE(waitFor([&] { return attacker.connected && joiner.connected && browser.connected; }));
  for (ScriptedClient* client : {&attacker, &joiner, &browser}) client->Send(msg::Hello{"redline", "1.0", "eu", ""});
  attacker.Send(msg::JoinOrCreateRoom{"R", {}, {}});
  attacker.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  ASSERT_TRUE(waitFor([&] { return attacker.inbox.size() >= 2; }));

  // 8 KB packets holding 8,000 nulls, which decoded weigh about 450 KB each, 500 a second for
  // three seconds: faster than the server accepts (it passes 200 a second).
  const Value nulls(ValueArray(1000, Value()));
  const std::vector<uint8_t> flood = MessageCodec::Encode(
      msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, ValueArray(8, nulls)});
  size_t peakMiB = 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (int sent = 0; sent < 1500; ++sent) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(2 * sent));
    attacker.SendRaw(flood);
    if (sent % 10 == 0) {
      pump();
      peakMiB = std::max(peakMiB, ResidentMiB(rooms.pid));
    }
  }
  // The server is still up and serves the others: a join completes, the lobby gets its list.
  joiner.Send(msg::JoinRoom{"R", {}});
  browser.Send(msg::JoinLobby{});
  auto has = [](ScriptedClient& client, MessageKind kind) {
    return std::any_of(client.inbox.begin(), client.inbox.end(), [&](const Message& m) { return KindOf(m) == kind; });
  };
  bool served = waitFor([&] { return has(joiner, MessageKind::RoomJoined) && has(browser, MessageKind::RoomList); });
  kill(rooms.pid, SIGUSR1);
  ASSERT_TRUE(served) << rooms.LineWith("players=");
  EXPECT_EQ(waitpid(rooms.pid, nullptr, WNOHANG), 0) << "the server is still running";
  EXPECT_TRUE(has(attacker, MessageKind::OperationFailed)) << "the flooder is told the cache is full";
  EXPECT_LT(peakMiB - startMiB, 128u) << "started at " << startMiB << " MiB, peaked at " << peakMiB << " MiB";
}

}  // namespace
}  // namespace redline
