// libFuzzer target for the room server: the input is a script of what four clients send, one
// message after another: well-formed requests with hostile fields (big, nested, null-filled,
// colliding names and view ids) or raw bytes, with time passing between them. Whatever the
// script, the server must not crash or leak, every packet it sends must decode, and what it
// keeps must stay within its bounds.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/protocol/MessageCodec.h"
#include "net/protocol/ValueCodec.h"
#include "net/protocol/WireLimits.h"
#include "net/server/MemoryCost.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"

namespace redline {
namespace {

constexpr int ClientCount = 4;

// What one generated message may hold, so that the script, not the generator, is what the
// server has to survive: about what the largest accepted packet can carry.
struct Budget {
  size_t values = 40000;
  size_t bytes = 64 * 1024;
  bool Take(size_t valueCount, size_t byteCount) {
    if (valueCount > values || byteCount > bytes) return false;
    values -= valueCount;
    bytes -= byteCount;
    return true;
  }
};

std::string Name(FuzzedDataProvider& in) {
  static const char* const names[] = {"R", "Room_Race", "mode", "scene", "l", "ReceiveMessage", "SetPlayerId", "Car"};
  if (in.ConsumeBool()) return names[in.ConsumeIntegralInRange<size_t>(0, std::size(names) - 1)];
  return in.ConsumeRandomLengthString(200);
}

Value MakeValue(FuzzedDataProvider& in, Budget& budget, int depth);

ValueArray MakeArray(FuzzedDataProvider& in, Budget& budget, int depth) {
  ValueArray array;
  size_t count = in.ConsumeIntegralInRange<size_t>(0, depth < 2 ? 4096 : 8);
  if (in.ConsumeBool()) {
    // Many copies of one small value: nulls, mostly.
    Value repeated = in.ConsumeBool() ? Value() : Value(in.ConsumeIntegral<int32_t>());
    if (budget.Take(count, count * 5)) array.assign(count, repeated);
    return array;
  }
  for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) array.push_back(MakeValue(in, budget, depth + 1));
  return array;
}

Value MakeValue(FuzzedDataProvider& in, Budget& budget, int depth) {
  if (!budget.Take(1, 1)) return Value();
  switch (in.ConsumeIntegralInRange<int>(0, depth > 4 ? 6 : 9)) {
    case 0: return Value();
    case 1: return Value(in.ConsumeBool());
    case 2: return Value(in.ConsumeIntegral<int32_t>());
    case 3: return Value(in.ConsumeIntegral<int64_t>());
    case 4: return Value(in.ConsumeFloatingPoint<float>());
    case 5: return Value(in.ConsumeFloatingPoint<double>());
    case 6: {
      size_t length = in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(0, 16000) : 0;
      if (length > 0 && budget.Take(0, length)) return Value(std::string(length, 's'));
      return Value(in.ConsumeRandomLengthString(64));
    }
    case 7: return Value(NetVector3{in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(), 0});
    case 8: return Value(MakeArray(in, budget, depth));
    default: {
      ValueMap map;
      size_t count = in.ConsumeIntegralInRange<size_t>(0, 8);
      for (size_t i = 0; i < count; ++i) map.insert_or_assign(Name(in), MakeValue(in, budget, depth + 1));
      return Value(std::move(map));
    }
  }
}

ValueMap MakeMap(FuzzedDataProvider& in, Budget& budget) {
  Value value = MakeValue(in, budget, 4);
  if (value.GetType() == Value::Type::Map) return value.AsMap();
  return ValueMap{{Name(in), std::move(value)}};
}

RoomSettings MakeSettings(FuzzedDataProvider& in, Budget& budget) {
  RoomSettings settings;
  settings.maxPlayers = in.ConsumeIntegral<uint8_t>();
  settings.open = in.ConsumeBool();
  settings.visible = in.ConsumeBool();
  settings.properties = MakeMap(in, budget);
  size_t keys = in.ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t i = 0; i < keys; ++i) settings.lobbyProperties.push_back(Name(in));
  return settings;
}

int32_t ViewId(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(1, 4) * 1000 + in.ConsumeIntegralInRange<int32_t>(0, 3)
                          : in.ConsumeIntegral<int32_t>();
}

Message MakeMessage(FuzzedDataProvider& in) {
  Budget budget;
  switch (in.ConsumeIntegralInRange<int>(0, 16)) {
    case 0: return msg::Hello{"redline", in.ConsumeBool() ? "1.0" : Name(in), in.ConsumeBool() ? "eu" : Name(in), Name(in)};
    case 1: return msg::JoinLobby{};
    case 2: return msg::LeaveLobby{};
    case 3: return msg::CreateRoom{Name(in), MakeSettings(in, budget), MakeMap(in, budget)};
    case 4: return msg::JoinRoom{Name(in), MakeMap(in, budget)};
    case 5: return msg::JoinOrCreateRoom{Name(in), MakeSettings(in, budget), MakeMap(in, budget)};
    case 6: return msg::JoinRandomRoom{MakeMap(in, budget), in.ConsumeIntegral<uint8_t>(), MakeMap(in, budget)};
    case 7: return msg::LeaveRoom{};
    case 8: {
      msg::RoomProperties change{0, MakeMap(in, budget), std::nullopt, std::nullopt};
      if (in.ConsumeBool()) change.open = in.ConsumeBool();
      if (in.ConsumeBool()) change.visible = in.ConsumeBool();
      return change;
    }
    case 9: return msg::PlayerProperties{0, MakeMap(in, budget)};
    case 10: return msg::Nickname{0, in.ConsumeRandomLengthString(100)};
    case 11: {
      std::vector<int32_t> views{ViewId(in)};
      if (in.ConsumeBool()) views.push_back(ViewId(in));
      return msg::CreateObject{0, views, Name(in), {}, {0, 0, 0, 1}, 0, MakeValue(in, budget, 2)};
    }
    case 12: return msg::DestroyObject{0, ViewId(in)};
    case 13: return msg::RemoteCall{0, ViewId(in), Name(in), static_cast<RemoteTarget>(in.ConsumeIntegralInRange<int>(0, 4)),
                                    MakeArray(in, budget, 1), 0};
    case 14: return msg::Stream{0, ViewId(in), in.ConsumeIntegral<uint32_t>(), MakeArray(in, budget, 2)};
    case 15: return msg::Event{0, in.ConsumeIntegralInRange<uint8_t>(0, 199), MakeValue(in, budget, 2),
                               static_cast<EventReceivers>(in.ConsumeIntegralInRange<int>(0, 2)), in.ConsumeBool()};
    default: return msg::LoadScene{0, Name(in), 0};
  }
}

void CheckBounds(const RoomServer& server, const ServerOptions& options) {
  const RoomNamespace* space = server.FindNamespace("redline", "1.0", "eu");
  if (space == nullptr) return;
  for (const char* name : {"R", "Room_Race", "mode", "scene", "l", "ReceiveMessage", "SetPlayerId", "Car"}) {
    const Room* room = space->Find(name);
    if (room == nullptr) continue;
    if (room->Cache().Bytes() > options.maxCacheBytes) std::abort();
    if (room->PlayerBytes() > options.maxRoomPlayerBytes) std::abort();
    if (ValueCodec::MapBytes(room->Options().properties) > options.maxRoomPropertyBytes) std::abort();
    if (MemoryCost::Of(room->Options().properties) > options.maxRoomPropertyCost) std::abort();
  }
}

}  // namespace
}  // namespace redline

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redline;
  FuzzedDataProvider in(data, size);
  LoopbackNetwork network;
  ServerOptions options;
  options.regions = {"eu"};
  RoomServer server(network.Listen(), options);
  std::vector<LoopbackEndpoint*> endpoints;
  std::vector<LinkId> links;
  for (int i = 0; i < ClientCount; ++i) {
    endpoints.push_back(&network.CreateClient());
    links.push_back(endpoints.back()->Connect());
  }
  double now = 0;
  auto step = [&](double seconds) {
    now += seconds;
    network.Advance(seconds);
    server.Pump(now);
    for (LoopbackEndpoint* endpoint : endpoints) {
      while (auto event = endpoint->Poll()) {
        if (event->type != TransportEvent::Type::Received) continue;
        // Whatever the server builds, every client can read.
        if (event->data.size() > WireLimits::MaxPacketBytes || !MessageCodec::Decode(event->data)) std::abort();
      }
    }
  };
  step(0.01);
  for (int i = 0; i < ClientCount; ++i) {
    endpoints[i]->Send(links[i], Channel::Reliable, MessageCodec::Encode(msg::Hello{"redline", "1.0", "eu", ""}));
  }
  step(0.01);
  for (int operations = 0; operations < 200 && in.remaining_bytes() > 0; ++operations) {
    int client = in.ConsumeIntegralInRange<int>(0, ClientCount - 1);
    Channel channel = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? Channel::Unreliable : Channel::Reliable;
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
      case 0:
        endpoints[client]->Send(links[client], channel, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 40000)));
        break;
      case 1:
        step(in.ConsumeIntegralInRange<int>(1, 100) * 0.01);
        break;
      default: {
        std::vector<uint8_t> packet = MessageCodec::Encode(MakeMessage(in));
        endpoints[client]->Send(links[client], channel, packet);
        break;
      }
    }
    if (operations % 8 == 7) step(0.01);
  }
  step(0.6);
  CheckBounds(server, options);
  return 0;
}
