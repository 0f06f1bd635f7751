/*
 * Forwards each call to the network that made this endpoint, passing itself along so the network
 * knows which end is acting; the endpoint holds no queue of its own.
 */
#include "net/transport/LoopbackEndpoint.h"

#include "net/transport/LoopbackNetwork.h"

namespace redline {

LinkId LoopbackEndpoint::Connect() { return network.Connect(*this); }

std::optional<LinkId> LoopbackEndpoint::Connect(const std::string&, uint16_t) { return Connect(); }

bool LoopbackEndpoint::Send(LinkId link, Channel channel, std::span<const uint8_t> packet) {
  return network.Send(*this, link, channel, packet);
}

void LoopbackEndpoint::Close(LinkId link) { network.Close(*this, link); }

std::optional<TransportEvent> LoopbackEndpoint::Poll() { return network.Poll(*this); }

}  // namespace redline
