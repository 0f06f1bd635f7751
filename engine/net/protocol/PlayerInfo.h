#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/Value.h"

namespace redline {

// One member of a room as the others see it.
struct PlayerInfo {
  int32_t actor = 0;
  std::string nickname;
  ValueMap properties;

  bool operator==(const PlayerInfo&) const = default;
};

}  // namespace redline
