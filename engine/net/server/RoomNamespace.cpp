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
  rooms.emplace(std::move(name), std::move(room));
  listChanged = true;
  return created;
}

void RoomNamespace::Remove(std::string_view name) {
  auto found = rooms.find(name);
  if (found == rooms.end()) return;
  rooms.erase(found);
  listChanged = true;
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
    if (matches && (best == nullptr || room->Order() < best->Order())) best = room.get();
  }
  return best;
}

msg::RoomList RoomNamespace::FullList() const {
  msg::RoomList list;
  for (const auto& [name, room] : rooms) {
    if (room->Options().visible) list.rooms.push_back(room->ListEntry());
  }
  return list;
}

msg::RoomList RoomNamespace::JoinLobby(LinkId link) {
  msg::RoomList list = FullList();
  if (lobby.empty()) {
    // The first reader: later lists report removals against what it was shown.
    lastListed.clear();
    for (const RoomListEntry& entry : list.rooms) lastListed.insert(entry.name);
  }
  lobby.insert(link);
  return list;
}

std::optional<msg::RoomList> RoomNamespace::PublishList() {
  if (lobby.empty()) {
    lastListed.clear();
    listChanged = false;
    return std::nullopt;
  }
  msg::RoomList list = FullList();
  std::set<std::string> listed;
  for (const RoomListEntry& entry : list.rooms) listed.insert(entry.name);
  for (const std::string& name : lastListed) {
    if (listed.contains(name)) continue;
    RoomListEntry removed;
    removed.name = name;
    removed.removed = true;
    removed.open = false;
    removed.visible = false;
    list.rooms.push_back(std::move(removed));
  }
  lastListed = std::move(listed);
  listChanged = false;
  return list;
}

}  // namespace redline
