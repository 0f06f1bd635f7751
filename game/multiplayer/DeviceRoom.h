#pragma once

#include <cstddef>

#include "net/client/RoomClient.h"

namespace redline {

// The current device's room client and the room it is in, for the front ends.
struct DeviceRoom {
  static RoomClient& Client();
  // Players in the current room; 0 outside one.
  static size_t PlayerCount();
};

}  // namespace redline
