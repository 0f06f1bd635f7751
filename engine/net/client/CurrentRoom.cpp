/*
 * Edits the client's room snapshot in place as reports arrive. The scene is held twice, in its own
 * field and as an entry of the properties, and the constructor and SetScene write both. Players
 * stay sorted by actor number as long as the snapshot came in sorted, because insertion searches
 * by that order.
 */
#include "net/client/CurrentRoom.h"

#include <algorithm>

namespace redline {

CurrentRoom::CurrentRoom(RoomSnapshot snapshot) : room(std::move(snapshot)) {
  // A room without a scene gets no entry here, rather than an empty one.
  if (!room.scene.empty()) room.options.properties.insert_or_assign(std::string(SceneProperty), Value(room.scene));
}

void CurrentRoom::SetScene(std::string scene, uint32_t load) {
  // The properties take their copy first, because the next line moves the string away.
  room.options.properties.insert_or_assign(std::string(SceneProperty), Value(scene));
  room.scene = std::move(scene);
  room.sceneLoad = load;
}

const PlayerInfo* CurrentRoom::FindPlayer(int32_t actor) const {
  auto found = std::find_if(room.players.begin(), room.players.end(),
                            [&](const PlayerInfo& player) { return player.actor == actor; });
  return found == room.players.end() ? nullptr : &*found;
}

PlayerInfo* CurrentRoom::FindPlayer(int32_t actor) {
  return const_cast<PlayerInfo*>(static_cast<const CurrentRoom*>(this)->FindPlayer(actor));
}

void CurrentRoom::AddPlayer(PlayerInfo player) {
  auto at = std::lower_bound(room.players.begin(), room.players.end(), player.actor,
                             [](const PlayerInfo& p, int32_t actor) { return p.actor < actor; });
  // With players 1 and 3, a new 2 goes in before 3; a second 2 replaces the record, so no actor is
  // listed twice.
  if (at != room.players.end() && at->actor == player.actor) {
    *at = std::move(player);
  } else {
    room.players.insert(at, std::move(player));
  }
}

PlayerInfo CurrentRoom::RemovePlayer(int32_t actor) {
  auto found = std::find_if(room.players.begin(), room.players.end(),
                            [&](const PlayerInfo& player) { return player.actor == actor; });
  if (found == room.players.end()) return PlayerInfo{actor, {}, {}};
  PlayerInfo removed = std::move(*found);
  room.players.erase(found);
  return removed;
}

void CurrentRoom::Merge(ValueMap& into, const ValueMap& changes) {
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      into.erase(key);
    } else {
      into.insert_or_assign(key, value);
    }
  }
}

}  // namespace redline
