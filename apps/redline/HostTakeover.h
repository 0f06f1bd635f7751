#pragma once

#include <optional>

#include "core/DeviceSystem.h"
#include "net/client/RoomClientListener.h"

namespace redline {

class Device;
class EmbeddedServers;
class NetworkSystem;

// Keeps a copy of the game online when the servers it plays on go. After a connection lost
// other than by the game's own choice it connects again every kRetrySeconds of real time until
// the master server is ready; a copy that was to run the game's own servers first starts them
// on their ports when nobody holds them any more. Of the copies left, the first to bind a port
// becomes the new host and the others, finding it taken, join it.
class HostTakeover : public DeviceSystem, private RoomClientListener {
 public:
  static constexpr double kRetrySeconds = 1.0;

  // servers may be null: the copy plays on servers named on its command line and only retries.
  HostTakeover(Device& device, NetworkSystem& network, EmbeddedServers* servers);
  ~HostTakeover() override;

  void Pump(Device& device) override;
  void Shutdown(Device& device) override;

 private:
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;

  Device& device_;
  NetworkSystem* network_;
  EmbeddedServers* servers_;
  std::optional<double> retryAt_;
  bool saidLost_ = false;
};

}  // namespace redline
