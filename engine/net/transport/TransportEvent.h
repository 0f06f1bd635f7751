#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/transport/Channel.h"

namespace redline {

using LinkId = uint32_t;

// One thing that happened on a transport: a link came up, went down, or delivered a packet.
struct TransportEvent {
  enum class Type : uint8_t { Connected, Disconnected, Received };

  Type type = Type::Received;
  LinkId link = 0;
  Channel channel = Channel::Reliable;
  std::vector<uint8_t> data;
  // For Disconnected: the peer went silent (or never answered), rather than closing the link.
  bool timedOut = false;
  // For Connected: the remote end's network address (no port), empty when the transport has
  // none. Links from one address are counted together.
  std::string address;
};

}  // namespace redline
