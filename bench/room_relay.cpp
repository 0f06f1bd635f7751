// The room server relaying streams over ENet on 127.0.0.1, against raw ENet relaying the same
// packets in the same run. Each phase runs its server in a forked process (so its memory is its
// own) which forks the player processes; players join rooms, then send one Stream per tick and
// time every copy they receive. Both servers get the same number of socket threads: the room
// server's sharded transport on one port, and as many raw relays, each on a port of its own
// serving whole rooms.
//   room_relay [--rooms N] [--players P] [--hz H] [--seconds S] [--procs K] [--settle S] [--threads T]

#include <enet/enet.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/MessageCodec.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "net/transport/ShardedEnetTransport.h"

namespace redline {
namespace {

// ENet numbers peers with 12 bits, so one host serves this many links at most.
constexpr size_t LinksPerHost = 4000;
constexpr size_t Buckets = 20000;  // latency histogram, 10 us each
constexpr int64_t BucketNs = 10000;

struct Config {
  int rooms = 1000;
  int players = 8;
  int hz = 10;
  int seconds = 10;
  int procs = 8;
  int settle = 2;  // seconds of streaming before the counted window
  int threads = 4;  // socket threads of either server
};

struct PlayerReport {
  uint64_t sent = 0;      // ticks sent inside the window
  uint64_t received = 0;  // copies received of ticks sent inside the window
  uint64_t overflow = 0;
  uint64_t lost = 0;  // links that went down
  std::array<uint32_t, Buckets> histogram{};
};

struct PhaseResult {
  bool ok = false;
  uint64_t sent = 0;
  uint64_t received = 0;
  uint64_t lost = 0;
  double windowSeconds = 0;
  double p50Us = 0;
  double p99Us = 0;
  long rssBeforeKb = 0;
  long rssAfterKb = 0;
};

int64_t NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

long RssKb() {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(file);
  return kb;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

std::vector<uint8_t> StreamPacket(int32_t viewId, uint32_t sequence, int64_t sentNs) {
  msg::Stream stream;
  stream.viewId = viewId;
  stream.sequence = sequence;
  // What a pose sync with velocity sends, plus the send time.
  stream.values = {Value(sentNs), Value(NetVector3{1.5f, 0.25f, -3.f}), Value(NetQuaternion{0.f, 0.707f, 0.f, 0.707f}),
                   Value(NetVector3{12.f, 0.f, 4.f})};
  return MessageCodec::Encode(stream);
}

void SendMessage(ENetPeer* peer, const Message& message) {
  std::vector<uint8_t> bytes = MessageCodec::Encode(message);
  enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

int Fail(const char* why) {
  std::fprintf(stderr, "room_relay: %s\n", why);
  return 1;
}

// One player process: rooms [firstRoom, lastRoom). Writes 'R' when every player may stream,
// waits for a byte on goFd, streams, then writes its PlayerReport.
int RunPlayers(const Config& config, bool rooms, const std::vector<uint16_t>& ports, int firstRoom, int lastRoom,
               int goFd, int reportFd) {
  struct Player {
    ENetPeer* peer = nullptr;
    size_t host = 0;  // index in hosts
    ENetAddress address{};
    int room = 0;
    bool ready = false;
    bool lost = false;
    int32_t viewId = 1;
    uint32_t sequence = 0;
    int64_t nextSend = 0;
  };
  std::vector<Player> players;
  std::vector<ENetHost*> hosts;
  // A client host (one socket) per room, as players on their own devices would each have an
  // address: the server's kernel spreads its socket threads' work by address.
  for (int room = firstRoom; room < lastRoom; ++room) {
    ENetHost* host = enet_host_create(nullptr, size_t(config.players), 2, 0, 0);
    if (host == nullptr) return Fail("cannot make a client host");
    hosts.push_back(host);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    // Raw relays serve whole rooms, each on its own port.
    address.port = ports[size_t(room) % ports.size()];
    for (int p = 0; p < config.players; ++p) {
      Player player;
      player.room = room;
      player.host = hosts.size() - 1;
      player.address = address;
      players.push_back(player);
    }
  }
  std::vector<pollfd> readable(hosts.size());
  for (size_t i = 0; i < hosts.size(); ++i) readable[i] = pollfd{hosts[i]->socket, POLLIN, 0};
  std::vector<char> queued(hosts.size(), 0);  // something to send since the host's last service
  // Hosts with nothing to read or send are still serviced this often, for ENet's resends and pings.
  constexpr int64_t FullServiceNs = 5'000'000;
  int64_t nextFullService = 0;
  // Links are opened a few at a time, each process keeping a bounded number of joins under way,
  // as players arriving over time would: thousands of handshakes at once overrun the sockets,
  // and the pings and resends of links left waiting then swamp the server for good.
  constexpr size_t JoinsUnderWay = 64;
  size_t connected = 0;

  const int64_t period = 1000000000 / config.hz;
  int64_t windowStart = 0, windowEnd = 0, stopAt = 0;
  bool going = false;
  bool reportedReady = false;
  size_t readyCount = 0;
  const int64_t setupDeadline = NowNs() + 120'000'000'000;
  auto report = std::make_unique<PlayerReport>();

  while (true) {
    int64_t now = NowNs();
    if (!going && now > setupDeadline) return Fail("players not all in their rooms after 120 s");
    for (; connected < players.size() && connected - readyCount < JoinsUnderWay; ++connected) {
      Player& player = players[connected];
      player.peer = enet_host_connect(hosts[player.host], &player.address, 2, enet_uint32(player.room));
      if (player.peer == nullptr) return Fail("no free peer to connect with");
      queued[player.host] = 1;
      player.peer->data = reinterpret_cast<void*>(connected);
    }
    if (going && now > stopAt) break;
    if (!reportedReady && readyCount == players.size()) {
      char r = 'R';
      if (!WriteAll(reportFd, &r, 1)) return Fail("cannot say ready");
      reportedReady = true;
    }
    if (reportedReady && !going) {
      pollfd wait{goFd, POLLIN, 0};
      if (poll(&wait, 1, 0) == 1) {
        char g;
        if (!ReadAll(goFd, &g, 1)) return Fail("no go from the server");
        going = true;
        // Streams start everywhere at once; queues and throttles settle before counting.
        windowStart = now + int64_t(config.settle) * 1'000'000'000;
        windowEnd = windowStart + int64_t(config.seconds) * 1'000'000'000;
        stopAt = windowEnd + 500'000'000;  // late copies still counted
        // Ticks spread evenly over the period, as independent devices would.
        for (size_t i = 0; i < players.size(); ++i) players[i].nextSend = now + int64_t(i) * period / int64_t(players.size());
      }
    }
    bool sentAny = false;
    if (going) {
      for (Player& player : players) {
        if (player.lost || player.nextSend > now || now >= windowEnd) continue;
        std::vector<uint8_t> bytes = StreamPacket(player.viewId, ++player.sequence, now);
        enet_peer_send(player.peer, 1, enet_packet_create(bytes.data(), bytes.size(), 0));
        if (now >= windowStart) ++report->sent;
        player.nextSend += period;
        queued[player.host] = 1;
        sentAny = true;
      }
    }
    bool any = false;
    poll(readable.data(), readable.size(), 0);
    const bool full = now >= nextFullService;
    if (full) nextFullService = now + FullServiceNs;
    for (size_t index = 0; index < hosts.size(); ++index) {
      if (!full && !queued[index] && readable[index].revents == 0) continue;
      ENetHost* host = hosts[index];
      bool anyHere = false;
      ENetEvent event;
      while (enet_host_service(host, &event, 0) > 0) {
        anyHere = true;
        Player& player = players[reinterpret_cast<size_t>(event.peer->data)];
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          if (!rooms) {
            player.ready = true;
            ++readyCount;
          } else {
            SendMessage(player.peer, msg::Hello{"relay-bench", "1", "", "player"});
            msg::JoinOrCreateRoom join;
            join.name = "room-" + std::to_string(player.room);
            join.options.maxPlayers = uint8_t(config.players);
            SendMessage(player.peer, join);
          }
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
          // Counted and left out rather than fatal: the report says how many were lost.
          ++report->lost;
          if (!player.ready) ++readyCount;
          player.ready = true;
          player.lost = true;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          int64_t at = NowNs();
          std::optional<Message> message =
              MessageCodec::Decode(std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          if (!message) continue;
          if (auto* stream = std::get_if<msg::Stream>(&*message)) {
            int64_t sentNs = stream->values.at(0).AsInt64();
            if (sentNs < windowStart || sentNs >= windowEnd) continue;
            ++report->received;
            size_t bucket = size_t((at - sentNs) / BucketNs);
            if (bucket < Buckets) {
              ++report->histogram[bucket];
            } else {
              ++report->overflow;
            }
          } else if (auto* joined = std::get_if<msg::RoomJoined>(&*message); joined && !player.ready) {
            // A view of its own, so the server accepts its streams.
            player.viewId = joined->room.localActor * 1000 + 1;
            msg::CreateObject creation;
            creation.viewIds = {player.viewId};
            creation.templateName = "Car";
            SendMessage(player.peer, creation);
            player.ready = true;
            ++readyCount;
          }
        }
      }
      if (anyHere) enet_host_flush(host);
      queued[index] = 0;
      any = any || anyHere;
    }
    if (!sentAny && !any) usleep(50);
  }
  for (ENetHost* host : hosts) {
    for (size_t i = 0; i < host->peerCount; ++i) enet_peer_disconnect_now(&host->peers[i], 0);
    enet_host_destroy(host);
  }
  return WriteAll(reportFd, report.get(), sizeof(PlayerReport)) ? 0 : 1;
}

// Raw ENet: whatever a peer sends on the sequenced channel goes, unchanged, to the other peers
// that connected with the same room number.
class RawRelay {
 public:
  explicit RawRelay(std::vector<ENetHost*> hosts, int rooms) : hosts(std::move(hosts)), members(size_t(rooms)) {}
  ~RawRelay() {
    for (ENetHost* host : hosts) enet_host_destroy(host);
  }
  size_t Pump() {
    size_t handled = 0;
    for (ENetHost* host : hosts) {
      ENetEvent event;
      size_t here = 0;
      while (here < 100000 && enet_host_service(host, &event, 0) > 0) {
        ++here;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          size_t room = std::min<size_t>(event.data, members.size() - 1);
          event.peer->data = reinterpret_cast<void*>(room);
          members[room].push_back(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
          auto& list = members[reinterpret_cast<size_t>(event.peer->data)];
          list.erase(std::remove(list.begin(), list.end(), event.peer), list.end());
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          ++messagesIn;
          for (ENetPeer* other : members[reinterpret_cast<size_t>(event.peer->data)]) {
            if (other != event.peer && enet_peer_send(other, event.channelID, event.packet) == 0) ++messagesOut;
          }
          if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
        }
      }
      if (here > 0) enet_host_flush(host);
      handled += here;
    }
    return handled;
  }
  uint64_t messagesIn = 0, messagesOut = 0;

 private:
  std::vector<ENetHost*> hosts;
  std::vector<std::vector<ENetPeer*>> members;
};

double Percentile(const std::vector<uint64_t>& histogram, uint64_t overflow, double fraction) {
  uint64_t total = overflow;
  for (uint64_t n : histogram) total += n;
  if (total == 0) return 0;
  uint64_t want = uint64_t(fraction * double(total));
  uint64_t seen = 0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    seen += histogram[i];
    if (seen > want) return (double(i) + 0.5) * double(BucketNs) / 1000.0;
  }
  return double(Buckets) * double(BucketNs) / 1000.0;
}

// The server process of one phase; writes its PhaseResult to resultFd.
int RunServer(const Config& config, bool rooms, int resultFd) {
  PhaseResult result;
  result.rssBeforeKb = RssKb();
  const size_t links = size_t(config.rooms) * size_t(config.players);
  const size_t threads = size_t(config.threads);
  if (enet_initialize() != 0) return 1;
  std::vector<uint16_t> ports;
  std::unique_ptr<ShardedEnetTransport> transport;
  std::unique_ptr<RoomServer> server;
  std::vector<std::unique_ptr<RawRelay>> raw;
  if (rooms) {
    // Each shard may be handed any link, so each can take a whole host's worth.
    // Every simulated player comes from 127.0.0.1: the per-address bounds are lifted.
    EnetLimits limits;
    limits.handshakesPerAddress = limits.handshakes;
    transport = ShardedEnetTransport::Listen("127.0.0.1", 0, threads, LinksPerHost + 16, limits);
    if (!transport) return Fail("cannot listen");
    ports.push_back(transport->Port());
    ServerOptions options;
    options.maxClients = links + 16;
    options.maxLinksPerAddress = options.maxClients;
    server = std::make_unique<RoomServer>(*transport, options);
  } else {
    for (size_t i = 0; i < threads; ++i) {
      ENetAddress address{};
      enet_address_set_host(&address, "127.0.0.1");
      address.port = 0;
      ENetHost* host = enet_host_create(&address, LinksPerHost + 16, 2, 0, 0);
      if (host == nullptr) return 1;
      // The socket buffers EnetTransport gives a listening host, so only the relaying differs.
      enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, EnetTransport::ServerSocketBuffer);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, EnetTransport::ServerSocketBuffer);
      ports.push_back(host->address.port);
      raw.push_back(std::make_unique<RawRelay>(std::vector<ENetHost*>{host}, config.rooms));
    }
  }

  struct Child {
    pid_t pid = 0;
    int goFd = -1, reportFd = -1;
    bool ready = false, done = false;
  };
  std::vector<Child> children;
  int procs = std::max(1, std::min(config.procs, config.rooms));
  for (int k = 0; k < procs; ++k) {
    int go[2], back[2];
    if (pipe(go) != 0 || pipe(back) != 0) return 1;
    int first = config.rooms * k / procs, last = config.rooms * (k + 1) / procs;
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      close(back[0]);
      std::fflush(stdout);
      _exit(RunPlayers(config, rooms, ports, first, last, go[0], back[1]));
    }
    close(go[0]);
    close(back[1]);
    children.push_back(Child{pid, go[1], back[0]});
  }

  // The raw relays run on threads of their own, started once the players are forked.
  std::atomic<bool> stopRaw{false};
  std::vector<std::thread> rawThreads;
  for (auto& relay : raw) {
    rawThreads.emplace_back([&stopRaw, relay = relay.get()] {
      while (!stopRaw) {
        if (relay->Pump() == 0) usleep(50);
      }
    });
  }

  const int64_t start = NowNs();
  const int64_t deadline = start + (150 + int64_t(config.settle) + int64_t(config.seconds)) * 1'000'000'000;
  int64_t nextCheck = 0;
  bool went = false;
  std::vector<uint64_t> histogram(Buckets);
  uint64_t overflow = 0;
  bool failed = false;
  while (NowNs() < deadline) {
    size_t handled = 0;
    if (rooms) {
      handled = server->Pump(double(NowNs() - start) / 1e9);
      if (handled == 0) transport->Wait(1);
    } else {
      usleep(1000);
    }
    int64_t now = NowNs();
    if (now >= nextCheck) {
      nextCheck = now + 10'000'000;
      size_t readyCount = 0, doneCount = 0;
      for (Child& child : children) {
        if (child.done) {
          ++doneCount;
          continue;
        }
        pollfd wait{child.reportFd, POLLIN, 0};
        if (poll(&wait, 1, 0) != 1) {
          readyCount += child.ready;
          continue;
        }
        if (!child.ready) {
          char r = 0;
          if (!ReadAll(child.reportFd, &r, 1) || r != 'R') {
            std::fprintf(stderr, "room_relay: a player process failed before it was ready\n");
            failed = true;
            child.done = true;
            continue;
          }
          child.ready = true;
        } else {
          auto report = std::make_unique<PlayerReport>();
          if (!ReadAll(child.reportFd, report.get(), sizeof(PlayerReport))) {
            std::fprintf(stderr, "room_relay: a player process failed without its report\n");
            failed = true;
          } else {
            result.sent += report->sent;
            result.received += report->received;
            overflow += report->overflow;
            result.lost += report->lost;
            for (size_t i = 0; i < Buckets; ++i) histogram[i] += report->histogram[i];
          }
          child.done = true;
        }
        readyCount += child.ready;
      }
      if (failed || doneCount == children.size()) break;
      if (!went && readyCount == children.size()) {
        // Every player is in its room: the server's memory now holds the whole load.
        result.rssAfterKb = RssKb();
        for (Child& child : children) {
          char g = 'G';
          WriteAll(child.goFd, &g, 1);
        }
        went = true;
        std::printf("  %s: %zu players in %d rooms ready after %.1f s\n", rooms ? "rooms" : "raw", links,
                    config.rooms, double(now - start) / 1e9);
        std::fflush(stdout);
      }
    }
  }
  stopRaw = true;
  for (std::thread& thread : rawThreads) thread.join();
  for (Child& child : children) {
    if (!child.done) kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (child.done && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      std::fprintf(stderr, "room_relay: player process %d ended with status %d, signal %d\n", int(child.pid),
                   WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  result.ok = !failed && went && std::all_of(children.begin(), children.end(), [](const Child& c) { return c.done; });
  result.windowSeconds = config.seconds;
  result.p50Us = Percentile(histogram, overflow, 0.50);
  result.p99Us = Percentile(histogram, overflow, 0.99);
  if (rooms) {
    ServerCounters counters = server->Counters();
    std::printf("  rooms: server counted %llu in, %llu out, %llu refused, %llu malformed\n",
                static_cast<unsigned long long>(counters.messagesIn),
                static_cast<unsigned long long>(counters.messagesOut),
                static_cast<unsigned long long>(counters.refused),
                static_cast<unsigned long long>(counters.malformedDropped));
  } else {
    uint64_t in = 0, out = 0;
    for (auto& relay : raw) {
      in += relay->messagesIn;
      out += relay->messagesOut;
    }
    std::printf("  raw: relays counted %llu in, %llu out\n", static_cast<unsigned long long>(in),
                static_cast<unsigned long long>(out));
  }
  std::fflush(stdout);
  server.reset();
  transport.reset();
  raw.clear();
  return WriteAll(resultFd, &result, sizeof result) ? 0 : 1;
}

PhaseResult RunPhase(const Config& config, bool rooms) {
  PhaseResult result;
  int back[2];
  if (pipe(back) != 0) return result;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(back[0]);
    _exit(RunServer(config, rooms, back[1]));
  }
  close(back[1]);
  if (!ReadAll(back[0], &result, sizeof result)) result.ok = false;
  close(back[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

}  // namespace
}  // namespace redline

int main(int argc, char** argv) {
  using namespace redline;
  Config config;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (name == "--rooms") config.rooms = value;
    else if (name == "--players") config.players = value;
    else if (name == "--hz") config.hz = value;
    else if (name == "--seconds") config.seconds = value;
    else if (name == "--procs") config.procs = value;
    else if (name == "--settle") config.settle = value;
    else if (name == "--threads") config.threads = value;
    else {
      std::fprintf(stderr, "usage: room_relay [--rooms N] [--players P] [--hz H] [--seconds S] [--procs K] [--settle S] "
                           "[--threads T]\n");
      return 2;
    }
  }
  config.rooms = std::clamp(config.rooms, 1, 4000);
  config.players = std::clamp(config.players, 2, 64);
  config.hz = std::clamp(config.hz, 1, 100);
  config.seconds = std::clamp(config.seconds, 1, 120);
  config.procs = std::clamp(config.procs, 1, 32);
  config.settle = std::clamp(config.settle, 0, 60);
  // A raw relay's host serves at most LinksPerHost links.
  const int fewestThreads = int((size_t(config.rooms) * size_t(config.players) + LinksPerHost - 1) / LinksPerHost);
  config.threads = std::clamp(config.threads, std::max(1, fewestThreads), int(ShardedEnetTransport::MaxShards));
  std::printf("room_relay: %d rooms x %d players at %d Hz, %d s counted after %d s settling, %d player processes, "
              "%d socket threads\n",
              config.rooms, config.players, config.hz, config.seconds, config.settle, config.procs, config.threads);
  PhaseResult raw = RunPhase(config, false);
  PhaseResult room = RunPhase(config, true);
  auto line = [&](const char* name, const PhaseResult& r) {
    double expected = double(r.sent) * double(config.players - 1);
    std::printf("%-6s %s: %.0f messages/s delivered (%.2f%% of copies), latency p50 %.0f us p99 %.0f us, "
                "server RSS %+ld KiB = %.1f KiB per room, %llu links lost\n",
                name, r.ok ? "ok" : "FAILED", double(r.received) / r.windowSeconds,
                expected > 0 ? 100.0 * double(r.received) / expected : 0.0, r.p50Us, r.p99Us,
                r.rssAfterKb - r.rssBeforeKb, double(r.rssAfterKb - r.rssBeforeKb) / config.rooms,
                static_cast<unsigned long long>(r.lost));
  };
  line("raw", raw);
  line("rooms", room);
  double rate = raw.received > 0 ? 100.0 * double(room.received) / double(raw.received) : 0.0;
  double addedP50 = room.p50Us - raw.p50Us, addedP99 = room.p99Us - raw.p99Us;
  std::printf("rooms vs raw: %.1f%% of the raw rate (goal >= 50%%), added latency p50 %.0f us p99 %.0f us "
              "(goal p99 < 2000 us)\n",
              rate, addedP50, addedP99);
  return raw.ok && room.ok ? 0 : 1;
}
