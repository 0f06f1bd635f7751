#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/transport/TransportEvent.h"

namespace redline {

// Moves whole packets over links. Both the room server and the client session speak to this, so
// the same code runs over UDP and over the in-process loopback. Nothing is delivered by a
// callback: the owner polls, on its own thread, when it is ready.
class Transport {
 public:
  virtual ~Transport() = default;

  // Opens a link to a listening host; Connected or Disconnected follows. Nothing when the
  // address cannot be used at all (a host name that does not resolve).
  virtual std::optional<LinkId> Connect(const std::string& host, uint16_t port) = 0;
  // False when the link is unknown or closed; the packet is then dropped.
  virtual bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) = 0;
  // The same packet to every link given; returns how many took it. A transport that can share
  // one buffer between the links does so.
  virtual size_t SendToEach(std::span<const LinkId> links, Channel channel, std::span<const uint8_t> packet) {
    size_t sent = 0;
    for (LinkId link : links) sent += Send(link, channel, packet) ? 1 : 0;
    return sent;
  }
  // Closes the link after the reliable packets already queued on it. The owner receives one
  // Disconnected event for it.
  virtual void Close(LinkId link) = 0;
  // The next event that is due, if any. Never blocks.
  virtual std::optional<TransportEvent> Poll() = 0;
  // Pushes queued packets out now rather than at the next Poll.
  virtual void Flush() {}
};

}  // namespace redline
