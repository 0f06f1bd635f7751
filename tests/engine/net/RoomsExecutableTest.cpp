#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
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

uint16_t ListeningPort(RoomsProcess& rooms) {
  std::string listening = rooms.LineWith("listening on 127.0.0.1:");
  return listening.empty() ? 0 : static_cast<uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));
}

TEST(RoomsExecutable, ServesPrintsCountersAndShutsDownCleanly) {
  RoomsProcess rooms;
  ASSERT_GT(rooms.pid, 0);
  uint16_t port = ListeningPort(rooms);
  ASSERT_NE(port, 0);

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

// Writes ENet connect datagrams that are never followed up, each from another loopback address
// (Linux takes any 127/8 source), as a spoofing attacker would send them.
class ForgedConnects {
 public:
  explicit ForgedConnects(uint16_t port) : socketFd(socket(AF_INET, SOCK_DGRAM, 0)) {
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~ForgedConnects() { close(socketFd); }

  // The n-th forged connect: from 127.3.x.y, with an id of its own.
  void Send(uint32_t n) {
    struct [[gnu::packed]] Datagram {
      ENetProtocolHeader header;
      ENetProtocolConnect connect;
    } datagram{};
    datagram.header.peerID = htons(uint16_t(int(ENET_PROTOCOL_MAXIMUM_PEER_ID) | int(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME)));
    datagram.header.sentTime = htons(uint16_t(n));
    datagram.connect.header.command = uint8_t(int(ENET_PROTOCOL_COMMAND_CONNECT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
    datagram.connect.header.channelID = 0xFF;
    datagram.connect.header.reliableSequenceNumber = htons(1);
    datagram.connect.incomingSessionID = datagram.connect.outgoingSessionID = 0xFF;
    datagram.connect.mtu = htonl(1392);
    datagram.connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    datagram.connect.channelCount = htonl(2);
    datagram.connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    datagram.connect.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    datagram.connect.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    datagram.connect.connectID = random();

    in_pktinfo source{};
    source.ipi_spec_dst.s_addr = htonl((127u << 24) | (3u << 16) | (((n / 250) % 250) << 8) | (n % 250 + 1));
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof source)] = {};
    iovec data{&datagram, sizeof datagram};
    msghdr message{};
    message.msg_name = &target;
    message.msg_namelen = sizeof target;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof source);
    std::memcpy(CMSG_DATA(header), &source, sizeof source);
    if (sendmsg(socketFd, &message, 0) > 0) ++sent;
  }

  uint32_t sent = 0;

 private:
  int socketFd;
  sockaddr_in target{};
  std::mt19937 random{17};
};

// A wave of forged handshakes as big as the one that used to keep new players out for half a
// minute: players who connect while it runs get in.
TEST(RoomsExecutable, HonestPlayersConnectDuringAForgedHandshakeWave) {
  RoomsProcess rooms;
  ASSERT_GT(rooms.pid, 0);
  uint16_t port = ListeningPort(rooms);
  ASSERT_NE(port, 0);

  constexpr uint32_t WaveSize = 65520;
  std::atomic<bool> waveDone{false};
  std::atomic<uint32_t> forgedSent{0};
  std::thread wave([&] {
    ForgedConnects forger(port);
    // Spread over about half a second, as the wave that was measured.
    auto start = std::chrono::steady_clock::now();
    for (uint32_t n = 0; n < WaveSize; ++n) {
      forger.Send(n);
      if (n % 1024 == 1023) std::this_thread::sleep_until(start + std::chrono::microseconds(n * 500000ull / WaveSize));
    }
    forgedSent = forger.sent;
    waveDone = true;
  });

  // Players arrive every 0.1 s while the wave runs.
  struct Player {
    std::unique_ptr<EnetTransport> transport;
    std::unique_ptr<ScriptedClient> client;
    std::chrono::steady_clock::time_point began;
    double welcomedAfter = -1;
    bool helloSent = false;
  };
  constexpr int Players = 5;
  std::vector<Player> players;
  auto waveStart = std::chrono::steady_clock::now();
  auto allWelcomed = [&] {
    return players.size() == Players &&
           std::all_of(players.begin(), players.end(), [](const Player& p) { return p.welcomedAfter >= 0; });
  };
  // A generous backstop: an unprotected server kept players out for 25 to 30 s.
  for (int round = 0; round < 2000 && !allWelcomed(); ++round) {
    auto now = std::chrono::steady_clock::now();
    if (players.size() < Players && now >= waveStart + std::chrono::milliseconds(100 * players.size())) {
      Player player;
      player.transport = EnetTransport::CreateClient();
      std::optional<LinkId> link = player.transport->Connect("127.0.0.1", port);
      ASSERT_TRUE(link.has_value());
      player.client = std::make_unique<ScriptedClient>(*player.transport, *link);
      player.began = now;
      players.push_back(std::move(player));
    }
    for (Player& player : players) {
      player.transport->Wait(1);
      player.client->Drain();
      if (player.client->connected && !player.helloSent) {
        player.client->Send(msg::Hello{"redline", "1.0", "eu", "honest"});
        player.helloSent = true;
      }
      if (player.welcomedAfter < 0 && !player.client->inbox.empty()) {
        EXPECT_TRUE(std::holds_alternative<msg::Welcome>(player.client->inbox.front()));
        player.welcomedAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - player.began).count();
      }
    }
  }
  EXPECT_TRUE(allWelcomed());
  std::vector<double> connectSeconds;
  for (const Player& player : players) connectSeconds.push_back(player.welcomedAfter);
  wave.join();
  EXPECT_EQ(forgedSent.load(), WaveSize);
  std::string times;
  for (double seconds : connectSeconds) times += " " + std::to_string(seconds);
  RecordProperty("connect_seconds", times);
  std::printf("forged connects %u; honest players' Welcome after (s):%s\n", forgedSent.load(), times.c_str());
  kill(rooms.pid, SIGTERM);
  EXPECT_EQ(rooms.WaitForExit(), 0);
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
  uint16_t port = ListeningPort(rooms);
  ASSERT_NE(port, 0);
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
