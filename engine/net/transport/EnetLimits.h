#pragma once

#include <cstddef>
#include <cstdint>

#include "net/protocol/WireLimits.h"

namespace redline {

// What one ENet host lets a peer make it hold, set to what the room protocol needs rather than
// ENet's defaults (32 MiB packets, 32 MiB waiting per peer, handshakes kept for half a minute).
struct EnetLimits {
  // Largest packet sent or received: the decoders' limit. A bigger one is refused at its
  // first fragment, before any of it is kept.
  size_t maxPacketBytes = WireLimits::MaxPacketBytes;
  // Received bytes one peer may have waiting for delivery; past that ENet stops taking its
  // reliable data (the sender resends) and drops its unreliable data.
  size_t maxWaitingBytes = 256 * 1024;
  // Handshakes under way (a connect answered, its acknowledgement not yet back), in total and
  // from one address. A connect past the total pushes out the oldest handshake, one past the
  // address's share is ignored; each handshake is dropped after handshakeMilliseconds. Forged
  // connects from spoofed addresses then cycle through a small table, and an honest one, whose
  // acknowledgement comes back within a round trip, completes amid them.
  size_t handshakes = 1024;
  size_t handshakesPerAddress = 8;
  uint32_t handshakeMilliseconds = 2000;

  // A client host: it connects out and takes no connects at all.
  static EnetLimits Client() {
    EnetLimits limits;
    limits.maxWaitingBytes = 1024 * 1024;
    limits.handshakes = 0;
    limits.handshakesPerAddress = 0;
    return limits;
  }
};

}  // namespace redline
