#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/Value.h"

namespace redline {

// What a room is created with. maxPlayers 0 means no limit. lobbyProperties names the custom
// properties that room lists carry and random-join filters may test.
struct RoomSettings {
  uint8_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  ValueMap properties;
  std::vector<std::string> lobbyProperties;

  bool operator==(const RoomSettings&) const = default;
};

}  // namespace redline
