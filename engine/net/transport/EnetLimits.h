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
  // from one address; a connect past either is ignored (its sender tries again), and each
  // handshake is dropped after handshakeMilliseconds: a slow mobile round trip, and a verify
  // ENet resends once. A wave of forged connects from spoofed addresses then holds a small
  // table for a second at a time rather than every slot for half a minute.
  size_t handshakes = 1024;
  size_t handshakesPerAddress = 8;
  uint32_t handshakeMilliseconds = 1000;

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
