/*
 * Counts the accepted players with lower actor numbers: among actors 2, 5 and 7, actor 5 gets slot
 * 1.
 */
#include "multiplayer/PlayerSlot.h"

#include "net/client/CurrentRoom.h"

namespace redline {

int PlayerSlot::Of(const CurrentRoom& room, int32_t actor, const std::function<bool(int32_t)>& counts) {
  int slot = 0;
  for (const PlayerInfo& player : room.Players())
    if (player.actor < actor && counts(player.actor)) ++slot;
  return slot;
}

}  // namespace redline
