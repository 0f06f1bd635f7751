#include "harness/NetHarness.h"

#include <algorithm>

namespace redline::testing {

NetHarness::NetHarness(HarnessOptions options, ServerOptions serverOptions)
    : network(1), server(network.Listen(), std::move(serverOptions)), harness(options) {}

NetHarness::~NetHarness() = default;

Device& NetHarness::AddDevice(std::string name) {
  Device& device = harness.AddDevice(std::move(name));
  Transport& endpoint = network.CreateClient();
  endpoints[&device] = &endpoint;
  NetworkSystem& net = NetworkSystem::Install(device, endpoint);
  net.SetRecordingOutgoingCalls(true);
  return device;
}

void NetHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    network.Advance(harness.FrameTime());
    harness.Step(1);
    server.Pump(network.Now());
  }
}

bool NetHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step(1);
  }
  return condition();
}

const Room* NetHarness::FindRoom(const std::string& name) const {
  ConnectionSettings defaults;
  return server.FindRoom(defaults.application, defaults.version, ServerOptions{}.regions.front(), name);
}

void NetHarness::SetDelay(Device& device, double toServer, double toClient) {
  if (auto link = Net(device).Client().CurrentLink()) network.SetDelay(*link, toServer, toClient);
}

void NetHarness::SetPaused(Device& device, bool paused) {
  if (auto link = Net(device).Client().CurrentLink()) network.SetPaused(*link, paused);
}

bool NetHarness::PutInRoom(const std::vector<Device*>& devices, const std::string& room, RoomSettings options,
                           int maxFrames) {
  for (Device* device : devices) {
    RoomClient& client = Net(*device).Client();
    if (!client.IsConnected()) harness.With(*device, [&] { client.Connect(); });
  }
  auto ready = [&](Device* d) { return Net(*d).Client().IsConnectedAndReady(); };
  if (!RunUntil([&] { return std::all_of(devices.begin(), devices.end(), ready); }, maxFrames)) return false;
  for (size_t i = 0; i < devices.size(); ++i) {
    Device& device = *devices[i];
    harness.With(device, [&] { Net(device).Client().JoinOrCreateRoom(room, options); });
    // One at a time, so the first creates the room and the actor numbers follow the order.
    bool joined = RunUntil(
        [&] {
          const RoomClient& c = Net(device).Client();
          return c.InRoom() && c.Room()->Name() == room;
        },
        maxFrames);
    if (!joined) return false;
  }
  return RunUntil(
      [&] {
        return std::all_of(devices.begin(), devices.end(),
                           [&](Device* d) { return Net(*d).Client().Room()->PlayerCount() >= devices.size(); });
      },
      maxFrames);
}

bool NetHarness::LoadSceneForRoom(Device& master, const std::string& scene, int maxFrames) {
  harness.With(master, [&] { Net(master).LoadSceneForRoom(scene); });
  const CurrentRoom* room = Net(master).Client().Room();
  std::string roomName = room ? room->Name() : std::string();
  return RunUntil(
      [&] {
        for (const auto& device : harness.Devices()) {
          const RoomClient& c = Net(*device).Client();
          if (!c.InRoom() || c.Room()->Name() != roomName) continue;
          if (device->Scenes().ActiveSceneName() != scene || Net(*device).HoldingForSceneLoad()) return false;
        }
        return true;
      },
      maxFrames);
}

}  // namespace redline::testing
