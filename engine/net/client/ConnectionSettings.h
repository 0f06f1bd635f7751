#pragma once

#include <cstdint>
#include <string>

namespace redline {

// How a client connects. One object is shared by whoever connects on a device and may be
// changed while the game runs; a connect reads it at the moment it is made.
struct ConnectionSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 5055;
  std::string application = "redline";
  std::string version = "1.0";
  // Empty or "auto": the server's default region.
  std::string fixedRegion;
  // Stream send ticks per second of real time.
  double sendRate = 10;
  // Seconds without a word from the server before the connection counts as lost.
  double timeout = 10;
  // Seconds a lobby join, room join or room leave may wait for its answer. Past that the
  // client no longer knows where the server holds it, so it drops the link (ServerTimeout).
  double operationTimeout = 10;
};

}  // namespace redline
