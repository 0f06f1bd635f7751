#pragma once

#include <string>

namespace redline {

// The name of a room created under a number: "Room_" and a number drawn uniformly from 1000
// to 9998 from the current device's random source.
struct NumberedRoomName {
  static std::string Draw();
};

}  // namespace redline
