#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/PlayerInfo.h"
#include "net/protocol/RoomSettings.h"

namespace redline {

// The whole room as a joiner receives it: options, members sorted by actor number, the master,
// the joiner's own actor number and the scene the master last published (empty for none).
struct RoomSnapshot {
  std::string name;
  RoomSettings options;
  std::vector<PlayerInfo> players;
  int32_t masterActor = 0;
  int32_t localActor = 0;
  std::string scene;
  uint32_t sceneLoad = 0;

  bool operator==(const RoomSnapshot&) const = default;
};

}  // namespace redline
