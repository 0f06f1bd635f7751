#pragma once

#include <cstdint>

namespace redline {

class Device;

// This device's peer in a networked game of the replicated-values framework: none running
// (the game starts none), a host (server and client at once) or a client. A device slot.
class ReplicationSession {
 public:
  static ReplicationSession& Of(Device& device);
  static ReplicationSession& Current();

  void StartHost(std::int32_t localPeer = 0);
  void StartClient(std::int32_t localPeer);
  void Stop();

  bool IsRunning() const { return running_; }
  bool IsServer() const { return running_ && server_; }
  // -1 while nothing runs.
  std::int32_t LocalPeer() const { return running_ ? localPeer_ : -1; }

 private:
  bool running_ = false;
  bool server_ = false;
  std::int32_t localPeer_ = -1;
};

}  // namespace redline
