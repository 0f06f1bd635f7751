// The lobby of a busy server: many rooms, many lobby clients reading the room list, and room
// properties changing at a steady rate, some of them listed and some not. All in one process on
// the loopback transport with a simulated clock (10 ms frames), so the figures are the server's
// own: bytes of room list pages sent per lobby client and second, and the server's time per
// simulated second. A sample of lobby clients decodes every page and keeps the list as a client
// does; at the end each must hold every room with its current listed property.
//   room_lobby [--rooms N] [--lobby L] [--changes C per second] [--listed F (0..1)] [--seconds S]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/client/LobbyRooms.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace redline {
namespace {

struct Config {
  int rooms = 10000;
  int lobby = 1000;
  int changes = 1000;
  double listed = 0.5;
  int seconds = 10;
  int sampled = 20;
};

struct Reader {
  LoopbackEndpoint* endpoint = nullptr;
  LinkId link = 0;
  uint64_t bytes = 0;
  uint64_t pages = 0;
  bool sampled = false;
  LobbyRooms rooms;
  size_t undecodable = 0;
};

std::string ModeName(uint32_t n) { return "Mode" + std::to_string(n % 5); }

int Run(const Config& config) {
  LoopbackNetwork network;
  ServerOptions options;
  options.regions = {"eu"};
  options.maxClients = static_cast<size_t>(config.rooms + config.lobby + 16);
  RoomServer server(network.Listen(), options);
  double now = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration serverTime{};
  auto pump = [&] {
    now += 0.01;
    network.Advance(0.01);
    Clock::time_point start = Clock::now();
    server.Pump(now);
    serverTime += Clock::now() - start;
  };
  auto send = [](LoopbackEndpoint& endpoint, LinkId link, const Message& message) {
    std::vector<uint8_t> packet = MessageCodec::Encode(message);
    endpoint.Send(link, Channel::Reliable, packet);
    return packet.size();
  };

  std::vector<std::pair<LoopbackEndpoint*, LinkId>> hosts;
  std::vector<std::string> modes(static_cast<size_t>(config.rooms));
  for (int i = 0; i < config.rooms; ++i) {
    LoopbackEndpoint& endpoint = network.CreateClient();
    hosts.emplace_back(&endpoint, endpoint.Connect());
  }
  pump();
  for (int i = 0; i < config.rooms; ++i) {
    auto [endpoint, link] = hosts[static_cast<size_t>(i)];
    send(*endpoint, link, msg::Hello{"redline", "1.0", "eu", ""});
    modes[static_cast<size_t>(i)] = ModeName(static_cast<uint32_t>(i));
    RoomSettings settings{8, true, true, {{"mode", Value(modes[static_cast<size_t>(i)])}, {"round", Value(int32_t{0})}},
                          {"mode"}};
    send(*endpoint, link, msg::CreateRoom{"Room_" + std::to_string(i), settings, {}});
    if (i % 1000 == 999) pump();
  }
  pump();
  for (auto [endpoint, link] : hosts) {
    while (endpoint->Poll()) {
    }
  }

  std::vector<Reader> readers(static_cast<size_t>(config.lobby));
  for (size_t i = 0; i < readers.size(); ++i) {
    readers[i].endpoint = &network.CreateClient();
    readers[i].link = readers[i].endpoint->Connect();
    readers[i].sampled = static_cast<int>(i) < config.sampled;
  }
  pump();
  for (Reader& reader : readers) send(*reader.endpoint, reader.link, msg::Hello{"redline", "1.0", "eu", ""});
  pump();
  for (Reader& reader : readers) send(*reader.endpoint, reader.link, msg::JoinLobby{});

  auto drain = [&](Reader& reader) {
    while (auto event = reader.endpoint->Poll()) {
      if (event->type != TransportEvent::Type::Received) continue;
      if (event->data.size() < 2 || static_cast<MessageKind>(event->data[1]) != MessageKind::RoomList) continue;
      reader.bytes += event->data.size();
      ++reader.pages;
      if (!reader.sampled) continue;
      std::optional<Message> message = MessageCodec::Decode(event->data);
      if (!message) {
        ++reader.undecodable;
        continue;
      }
      reader.rooms.Apply(std::get<msg::RoomList>(std::move(*message)));
    }
  };

  // The whole list, from the join to the last page.
  int frames = 0;
  for (; frames < 10000; ++frames) {
    pump();
    bool complete = true;
    for (Reader& reader : readers) {
      drain(reader);
      if (reader.sampled && reader.rooms.List().size() < static_cast<size_t>(config.rooms)) complete = false;
    }
    if (complete) break;
  }
  uint64_t fullBytes = 0, fullPages = 0;
  for (Reader& reader : readers) {
    fullBytes += reader.bytes;
    fullPages += reader.pages;
    reader.bytes = reader.pages = 0;
  }
  std::printf("  whole list: %d rooms to each of %d lobby clients in %.2f s, %.0f bytes in %.1f pages each\n",
              config.rooms, config.lobby, (frames + 1) * 0.01, double(fullBytes) / config.lobby,
              double(fullPages) / config.lobby);

  // Steady changes: each frame a share of the changes per second, on rooms drawn at random.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anyRoom(0, config.rooms - 1);
  std::uniform_real_distribution<double> unit(0, 1);
  serverTime = {};
  uint64_t changesIn = 0, listedChanges = 0, bytesIn = 0;
  const int steadyFrames = config.seconds * 100;
  double owed = 0;
  for (int frame = 0; frame < steadyFrames; ++frame) {
    for (owed += config.changes / 100.0; owed >= 1; owed -= 1) {
      auto room = static_cast<size_t>(anyRoom(random));
      auto [endpoint, link] = hosts[room];
      ValueMap change;
      if (unit(random) < config.listed) {
        modes[room] = ModeName(static_cast<uint32_t>(random()));
        change["mode"] = Value(modes[room]);
        ++listedChanges;
      } else {
        change["round"] = Value(static_cast<int32_t>(frame));
      }
      bytesIn += send(*endpoint, link, msg::RoomProperties{0, change, std::nullopt, std::nullopt});
      ++changesIn;
    }
    pump();
    for (Reader& reader : readers) drain(reader);
  }
  // Let the last changes reach everyone, then check the sampled lists against the rooms.
  for (int frame = 0; frame < 100; ++frame) {
    pump();
    for (Reader& reader : readers) drain(reader);
  }
  size_t wrong = 0, undecodable = 0;
  for (const Reader& reader : readers) {
    if (!reader.sampled) continue;
    undecodable += reader.undecodable;
    std::vector<RoomListEntry> list = reader.rooms.List();
    if (list.size() != static_cast<size_t>(config.rooms)) ++wrong;
    for (const RoomListEntry& entry : list) {
      size_t index = std::stoul(entry.name.substr(5));
      if (entry.properties.at("mode") != Value(modes[index])) ++wrong;
    }
  }
  uint64_t bytes = 0, pages = 0, most = 0;
  for (const Reader& reader : readers) {
    bytes += reader.bytes;
    pages += reader.pages;
    most = std::max(most, reader.bytes);
  }
  const double seconds = config.seconds + 1.0;
  const double perClient = double(bytes) / config.lobby / seconds;
  // What one full list per changed pump would have cost, as a list of every room was sent.
  size_t listBytes = 0;
  for (int i = 0; i < config.rooms; ++i) {
    RoomListEntry entry{"Room_" + std::to_string(i), 1, 8, true, true, false, {{"mode", Value(modes[size_t(i)])}}};
    listBytes += MessageCodec::EncodeEntry(entry).size();
  }
  std::printf("  steady: %llu changes in over %d s (%llu listed), %.0f bytes/s in\n",
              static_cast<unsigned long long>(changesIn), config.seconds, static_cast<unsigned long long>(listedChanges),
              double(bytesIn) / config.seconds);
  std::printf("  steady: room list out %.0f bytes/s per lobby client (most %.0f), %.2f pages/s, %.1f MB/s for all\n",
              perClient, double(most) / seconds, double(pages) / config.lobby / seconds,
              perClient * config.lobby / 1e6);
  std::printf("  for comparison, a whole list per pump that saw a change: %zu bytes x 100 pumps/s = %.0f bytes/s "
              "per lobby client\n", listBytes, double(listBytes) * 100);
  std::printf("  server: %.1f ms of pumping per simulated second\n",
              std::chrono::duration<double, std::milli>(serverTime).count() / (config.seconds + 1.0));
  std::printf("  sampled clients: %d, lists wrong %zu, pages undecodable %zu\n", config.sampled, wrong, undecodable);
  return wrong == 0 && undecodable == 0 ? 0 : 1;
}

}  // namespace
}  // namespace redline

int main(int argc, char** argv) {
  redline::Config config;
  for (int i = 1; i + 1 < argc; i += 2) {
    const char* flag = argv[i];
    const char* value = argv[i + 1];
    if (!std::strcmp(flag, "--rooms")) config.rooms = std::atoi(value);
    else if (!std::strcmp(flag, "--lobby")) config.lobby = std::atoi(value);
    else if (!std::strcmp(flag, "--changes")) config.changes = std::atoi(value);
    else if (!std::strcmp(flag, "--listed")) config.listed = std::atof(value);
    else if (!std::strcmp(flag, "--seconds")) config.seconds = std::atoi(value);
    else {
      std::fprintf(stderr, "usage: room_lobby [--rooms N] [--lobby L] [--changes C] [--listed F] [--seconds S]\n");
      return 2;
    }
  }
  if (config.rooms < 1 || config.lobby < 1 || config.seconds < 1) return 2;
  config.sampled = std::min(config.sampled, config.lobby);
  std::printf("room_lobby: %d rooms, %d lobby clients, %d property changes/s (%.0f%% listed), %d s\n", config.rooms,
              config.lobby, config.changes, config.listed * 100, config.seconds);
  return redline::Run(config);
}
