#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/Harness.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "net/transport/LoopbackNetwork.h"
#include "net/views/NetworkSystem.h"

namespace redline::testing {

// How the devices reach the in-process server.
enum class NetLink {
  // The in-process loopback transport on the fake clock: every run the same.
  Loopback,
  // Real ENet over UDP on 127.0.0.1, on a port the system picks. The devices and the server
  // keep the fake clock, but the packets travel for real: after each frame the server waits
  // (at most a millisecond) for that frame's packets, so ENet's own timers see real time pass.
  // Arrival is then mostly, not always, in the next frame: tests wait for conditions.
  Enet,
};

// Devices of one test playing together: an in-process room server and each device's network
// on its own link to it (loopback by default, or ENet), stepped together on one fake clock.
// Each frame advances the clock by the frame time, steps every device in the order added, then
// pumps the server, so a message sent in one frame is handled by the others in the next.
class NetHarness {
 public:
  explicit NetHarness(HarnessOptions options = HarnessOptions::Fixed(0.02f), ServerOptions server = {});
  // Throws std::runtime_error when ENet cannot listen on 127.0.0.1.
  explicit NetHarness(NetLink link, HarnessOptions options = HarnessOptions::Fixed(0.02f), ServerOptions server = {});
  ~NetHarness();

  Harness& Devices() { return harness; }
  // A device with its network installed (not connected).
  Device& AddDevice(std::string name = {});
  // The device started again on its data (see Harness::Relaunch), with a network of its own.
  Device& Relaunch(Device& device, bool quitFirst = false);
  // A player: a device in startScene that follows its master's room-wide loads.
  Device& AddPlayer(std::string name, const std::string& startScene);
  static NetworkSystem& Net(Device& device) { return NetworkSystem::Of(device); }
  // The device's actor number in its room; 0 outside one.
  static int32_t Actor(Device& device) { return Net(device).Client().LocalPlayer().actor; }
  // Runs f with the device current.
  template <class F>
  decltype(auto) On(Device& device, F&& f) {
    return harness.With(device, std::forward<F>(f));
  }

  void Step(int frames = 1);
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);

  NetLink Link() const { return link; }
  // The loopback network (unused over ENet).
  LoopbackNetwork& Network() { return network; }
  RoomServer& Server() { return server; }
  // The room of the devices' default connection settings.
  const Room* FindRoom(const std::string& name) const;

  // Link shaping for a device's current connection; no-ops while it has none, and over ENet.
  void SetDelay(Device& device, double toServer, double toClient);
  void SetPaused(Device& device, bool paused);

  // Connects the devices and puts them in one room, one after the other: the first creates it
  // (and so is master) unless it exists already.
  // False when that did not happen within maxFrames.
  bool PutInRoom(const std::vector<Device*>& devices, const std::string& room, RoomSettings options = {},
                 int maxFrames = 200);
  // The master's room-wide load; runs until every device in the room shows the scene.
  bool LoadSceneForRoom(Device& master, const std::string& scene, int maxFrames = 200);

  // The device's end of the network, for tests that speak the wire directly.
  Transport& TransportOf(Device& device) { return *endpoints.at(&device); }

  // Remote calls each device sent (recorded from the device's creation).
  const std::vector<OutgoingCall>& OutgoingCalls(Device& device) { return Net(device).OutgoingCalls(); }

 private:
  Transport& Listen();
  Device& Install(Device& device);

  NetLink link;
  LoopbackNetwork network;
  std::unique_ptr<EnetTransport> enetServer;  // over ENet only
  RoomServer server;
  Harness harness;
  std::map<Device*, Transport*> endpoints;
};

}  // namespace redline::testing
