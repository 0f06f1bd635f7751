/*
 * Folds each page into a map keyed by room name, which also gives List its order.
 */
#include "net/client/LobbyRooms.h"

namespace redline {

bool LobbyRooms::Apply(msg::RoomList page) {
  if (page.reset) rooms.clear();
  for (RoomListEntry& entry : page.rooms) {
    if (entry.removed) {
      rooms.erase(entry.name);
    } else {
      // The key is copied out first, since the entry holding it is moved away.
      std::string name = entry.name;
      rooms.insert_or_assign(std::move(name), std::move(entry));
    }
  }
  return !page.more;
}

std::vector<RoomListEntry> LobbyRooms::List() const {
  std::vector<RoomListEntry> list;
  list.reserve(rooms.size());
  for (const auto& [name, entry] : rooms) list.push_back(entry);
  return list;
}

}  // namespace redline
