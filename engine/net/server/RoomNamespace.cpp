/*
 * Keeps the rooms of one namespace by name and passes their creation and removal on to the lobby
 * listing. Each room sits behind a unique_ptr, so the pointers handed out stay valid until Remove
 * erases that room. A creation counter decides which of several matching rooms a random join gets.
 */
#include "net/server/RoomNamespace.h"

#include <algorithm>

namespace redline {

Room* RoomNamespace::Find(std::string_view name) {
  auto found = rooms.find(name);
  return found == rooms.end() ? nullptr : found->second.get();
}

const Room* RoomNamespace::Find(std::string_view name) const {
  auto found = rooms.find(name);
  return found == rooms.end() ? nullptr : found->second.get();
}

Room& RoomNamespace::Create(std::string name, RoomSettings options) {
  auto room = std::make_unique<Room>(name, std::move(options), nextOrder++, viewsPerActor);
  Room& created = *room;
  // The name must be free, as RoomServer checks with Find beforehand: emplace does not replace an
  // existing entry.
  rooms.emplace(std::move(name), std::move(room));
  listing.Update(created.ListEntry());
  return created;
}

void RoomNamespace::Remove(std::string_view name) {
  auto found = rooms.find(name);
  if (found == rooms.end()) return;
  // The listing goes first because it is given the map's own key, which the erase destroys.
  listing.Remove(found->first);
  rooms.erase(found);
}

std::string RoomNamespace::UniqueName() {
  std::string name;
  do {
    name = "Room-" + std::to_string(nextGeneratedName++);
  } while (rooms.contains(name));
  return name;
}

Room* RoomNamespace::FindRandom(const ValueMap& filter, uint8_t expectedMax) {
  Room* best = nullptr;
  for (auto& [name, room] : rooms) {
    const RoomSettings& options = room->Options();
    if (!options.open || !options.visible || room->IsFull()) continue;
    if (expectedMax != 0 && options.maxPlayers != expectedMax) continue;
    bool matches = std::all_of(filter.begin(), filter.end(), [&](const auto& wanted) {
      const auto& listed = options.lobbyProperties;
      if (std::find(listed.begin(), listed.end(), wanted.first) == listed.end()) return false;
      auto found = options.properties.find(wanted.first);
      return found != options.properties.end() && found->second == wanted.second;
    });
    // The map is walked in name order, so age is compared here.
    if (matches && (best == nullptr || room->Order() < best->Order())) best = room.get();
  }
  return best;
}

}  // namespace redline
