#pragma once

#include <deque>
#include <optional>

#include "net/transport/Transport.h"

namespace redline {

class LoopbackNetwork;

// One end of the in-process network: the room server's, or one client's. Packets travel
// through the LoopbackNetwork that made it, which decides when they arrive.
class LoopbackEndpoint final : public Transport {
 public:
  LoopbackEndpoint(LoopbackNetwork& network, bool isServer) : network(network), isServer(isServer) {}

  // Opens a link to the network's server endpoint (clients only). Connected follows after the
  // round trip, or Disconnected (timedOut) when nobody listens.
  LinkId Connect();
  // The loopback has one server: the address is not looked at.
  std::optional<LinkId> Connect(const std::string& host, uint16_t port) override;

  bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) override;
  void Close(LinkId link) override;
  std::optional<TransportEvent> Poll() override;

  bool IsServer() const { return isServer; }

 private:
  LoopbackNetwork& network;
  bool isServer;
};

}  // namespace redline
