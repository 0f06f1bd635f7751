#pragma once

#include <cstdint>
#include <string>

namespace redline {

// Where a device finds the room server and the player-services backend.
struct ServerEndpoints {
  std::string roomsHost = "127.0.0.1";
  std::uint16_t roomsPort = 0;
  std::string servicesUrl;  // accepted by ServiceUrl
};

}  // namespace redline
