#pragma once

#include "ServerEndpoints.h"

namespace redline {

class Device;

// Puts every platform system the game uses on a device, in one place and in frame order:
// input, UI events, physics, audio, reachability, ads with the game's
// placements, the player-services client and the network, both pointed at the servers.
// Systems already there (a window's input feed, sound and ad card) are kept.
class DeviceSetup {
 public:
  // Throws PlatformError when the device has a network already or no client host can be made.
  static void AddTo(Device& device, const ServerEndpoints& servers);
};

}  // namespace redline
