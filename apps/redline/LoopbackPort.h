#pragma once

#include <cstdint>

namespace redline {

// Whether a TCP port on 127.0.0.1 already has a listener. The backend's HTTP server sets
// SO_REUSEPORT, so a second one would bind the same port beside the first and share its
// connections; a plain bind, which any listener refuses, tells first.
class LoopbackPort {
 public:
  static bool TcpTaken(std::uint16_t port);
};

}  // namespace redline
