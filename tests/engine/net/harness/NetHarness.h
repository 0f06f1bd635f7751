#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"
#include "net/views/NetworkSystem.h"

namespace redline::testing {

// Devices of one test playing together: an in-process room server on the loopback transport
// and each device's network on its own loopback endpoint, stepped together on one fake clock.
// Each frame advances the clock by the frame time, steps every device in the order added, then
// pumps the server, so a message sent in one frame is handled by the others in the next.
class NetHarness {
 public:
  explicit NetHarness(HarnessOptions options = HarnessOptions::Fixed(0.02f), ServerOptions server = {});
  ~NetHarness();

  Harness& Devices() { return harness; }
  // A device with its network installed (not connected).
  Device& AddDevice(std::string name = {});
  static NetworkSystem& Net(Device& device) { return NetworkSystem::Of(device); }

  void Step(int frames = 1);
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);

  LoopbackNetwork& Network() { return network; }
  RoomServer& Server() { return server; }
  // The room of the devices' default connection settings.
  const Room* FindRoom(const std::string& name) const;

  // Link shaping for a device's current connection; no-ops while it has none.
  void SetDelay(Device& device, double toServer, double toClient);
  void SetPaused(Device& device, bool paused);

  // Connects the devices and puts them in one room, one after the other: the first creates it
  // (and so is master) unless it exists already.
  // False when that did not happen within maxFrames.
  bool PutInRoom(const std::vector<Device*>& devices, const std::string& room, RoomSettings options = {},
                 int maxFrames = 200);
  // The master's room-wide load; runs until every device in the room shows the scene.
  bool LoadSceneForRoom(Device& master, const std::string& scene, int maxFrames = 200);

  // The device's end of the loopback network, for tests that speak the wire directly.
  Transport& TransportOf(Device& device) { return *endpoints.at(&device); }

  // Remote calls each device sent (recorded from the device's creation).
  const std::vector<OutgoingCall>& OutgoingCalls(Device& device) { return Net(device).OutgoingCalls(); }

 private:
  LoopbackNetwork network;
  RoomServer server;
  Harness harness;
  std::map<Device*, Transport*> endpoints;
};

}  // namespace redline::testing
