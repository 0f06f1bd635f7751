#pragma once

#include <deque>
#include <optional>
#include <string>

#include "net/transport/Transport.h"

namespace redline {

class LoopbackNetwork;

// One end of the in-process network: the room server's, or one client's. Packets travel
// through the LoopbackNetwork that made it, which decides when they arrive.
class LoopbackEndpoint final : public Transport {
 public:
  LoopbackEndpoint(LoopbackNetwork& network, bool isServer, std::string address = {})
      : network(network), isServer(isServer), address(std::move(address)) {}

  // Opens a link to the network's server endpoint (clients only). Connected follows after the
  // round trip, or Disconnected (timedOut) when nobody listens.
  LinkId Connect();
  // The loopback has one server: the address is not looked at.
  std::optional<LinkId> Connect(const std::string& host, uint16_t port) override;

  bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) override;
  void Close(LinkId link) override;
  std::optional<TransportEvent> Poll() override;

  bool IsServer() const { return isServer; }
  // The address the server sees this client's links come from.
  const std::string& Address() const { return address; }

 private:
  LoopbackNetwork& network;
  bool isServer;
  std::string address;
};

}  // namespace redline
