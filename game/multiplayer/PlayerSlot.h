#pragma once

#include <cstdint>
#include <functional>

namespace redline {

class CurrentRoom;

// A player's place among the room's players in actor order, counting only those that `counts`
// accepts (all by default). The room is closed before its match scene loads, so every device
// sees the same players and gives each a different place: spawn points taken by place are
// never shared, where actor numbers (never reused, with gaps after a leaver) would be.
class PlayerSlot {
 public:
  static int Of(const CurrentRoom& room, int32_t actor,
                const std::function<bool(int32_t)>& counts = [](int32_t) { return true; });
};

}  // namespace redline
