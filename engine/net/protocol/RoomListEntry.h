#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/Value.h"

namespace redline {

// One room of a lobby's room list, with its lobby-listed properties only. removed marks a room
// that was listed in the previous report and is gone or hidden now.
struct RoomListEntry {
  std::string name;
  uint32_t playerCount = 0;
  uint8_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  bool removed = false;
  ValueMap properties;

  bool operator==(const RoomListEntry&) const = default;
};

}  // namespace redline
