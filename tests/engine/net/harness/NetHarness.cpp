#include "harness/NetHarness.h"

#include <algorithm>
#include <stdexcept>

namespace redline::testing {

NetHarness::NetHarness(HarnessOptions options, ServerOptions serverOptions)
    : NetHarness(NetLink::Loopback, options, std::move(serverOptions)) {}

// Members are initialised in the order of their declaration, and Listen runs in the middle of it:
// it reads link, uses network and may fill enetServer. These three must stay declared before
// server.
NetHarness::NetHarness(NetLink over, HarnessOptions options, ServerOptions serverOptions)
    : link(over), network(1), server(Listen(), std::move(serverOptions)), harness(options) {}

Transport& NetHarness::Listen() {
  if (link == NetLink::Loopback) return network.Listen();
  enetServer = EnetTransport::Listen("127.0.0.1", 0, 64);
  if (!enetServer) throw std::runtime_error("NetHarness: ENet cannot listen on 127.0.0.1");
  return *enetServer;
}

// Destruction runs in reverse order of declaration, so the devices go first, then the server, then
// the transports it listens on.
NetHarness::~NetHarness() = default;

Device& NetHarness::AddDevice(std::string name) { return Install(harness.AddDevice(std::move(name))); }

Device& NetHarness::Relaunch(Device& device, bool quitFirst) {
  endpoints.erase(&device);
  return Install(harness.Relaunch(device, quitFirst));
}

Device& NetHarness::Install(Device& device) {
  if (link == NetLink::Loopback) {
    Transport& endpoint = network.CreateClient();
    endpoints[&device] = &endpoint;
    NetworkSystem::Install(device, endpoint).SetRecordingOutgoingCalls(true);
    return device;
  }
  std::unique_ptr<EnetTransport> client = EnetTransport::CreateClient();
  if (!client) throw std::runtime_error("NetHarness: no ENet client host");
  endpoints[&device] = client.get();
  NetworkSystem& net = NetworkSystem::Install(device, std::move(client));
  net.Settings().host = "127.0.0.1";
  net.Settings().port = enetServer->Port();
  net.SetRecordingOutgoingCalls(true);
  return device;
}

Device& NetHarness::AddPlayer(std::string name, const std::string& startScene) {
  Device& d = AddDevice(std::move(name));
  harness.LoadScene(d, startScene);
  Net(d).EnableAutomaticSceneSync();
  return d;
}

void NetHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The loopback network also keeps the time for the server, so it advances over ENet too.
    network.Advance(harness.FrameTime());
    harness.Step(1);
    // Each device flushed at the end of its frame; on loopback UDP the datagrams are all but
    // there, the wait covers a late one and lets ENet's real-time clock move.
    if (enetServer) enetServer->Wait(1);
    server.Pump(network.Now());
  }
}

bool NetHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Checked before each step, so a condition that already holds costs no frame. The check after
    // the loop covers the result of the last step.
    if (condition()) return true;
    Step(1);
  }
  return condition();
}

const Room* NetHarness::FindRoom(const std::string& name) const {
  ConnectionSettings defaults;
  // The key is made from default settings, so a room under another application, version or region
  // is not found here.
  return server.FindRoom(defaults.application, defaults.version, ServerOptions{}.regions.front(), name);
}

void NetHarness::SetDelay(Device& device, double toServer, double toClient) {
  if (link != NetLink::Loopback) return;
  if (auto current = Net(device).Client().CurrentLink()) network.SetDelay(*current, toServer, toClient);
}

void NetHarness::SetPaused(Device& device, bool paused) {
  if (link != NetLink::Loopback) return;
  if (auto current = Net(device).Client().CurrentLink()) network.SetPaused(*current, paused);
}

bool NetHarness::PutInRoom(const std::vector<Device*>& devices, const std::string& room, RoomSettings options,
                           int maxFrames) {
  for (Device* device : devices) {
    RoomClient& client = Net(*device).Client();
    if (!client.IsConnected()) harness.With(*device, [&] { client.Connect(); });
  }
  auto ready = [&](Device* d) { return Net(*d).Client().IsConnectedAndReady(); };
  // maxFrames bounds each wait separately: two devices make four waits, so 200 allows up to 800
  // frames in all.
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
        // The first device saw a room of one when it joined, so each must catch up with the later
        // arrivals. The room may have held others before, hence at least.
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
          // Showing the scene is not enough: a device still holding for the load counts as not
          // done.
          if (device->Scenes().ActiveSceneName() != scene || Net(*device).HoldingForSceneLoad()) return false;
        }
        return true;
      },
      maxFrames);
}

}  // namespace redline::testing
