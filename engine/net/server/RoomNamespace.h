#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "net/protocol/Messages.h"
#include "net/server/Room.h"

namespace redline {

// The rooms and the lobby of one application version in one region. Rooms of different
// namespaces never meet, so the same room name may exist once in each.
class RoomNamespace {
 public:
  // Rooms created here number their members' views in blocks of viewsPerActor.
  explicit RoomNamespace(int32_t viewsPerActor = 1000) : viewsPerActor(viewsPerActor) {}

  Room* Find(std::string_view name);
  const Room* Find(std::string_view name) const;
  Room& Create(std::string name, RoomSettings options);
  void Remove(std::string_view name);
  size_t RoomCount() const { return rooms.size(); }

  // A name no room of this namespace has, for creates that give none.
  std::string UniqueName();

  // The oldest room that is open, visible and not full, whose lobby-listed properties hold
  // every filter key with an equal typed value, and whose maximum is expectedMax (any when 0).
  Room* FindRandom(const ValueMap& filter, uint8_t expectedMax);

  std::set<LinkId>& Lobby() { return lobby; }

  // Something a room list shows has changed.
  void MarkListChanged() { listChanged = true; }
  bool ListChanged() const { return listChanged; }
  // Every visible room.
  msg::RoomList FullList() const;
  // Puts the client in the lobby (again, for one already there) and returns the full list it
  // starts from.
  msg::RoomList JoinLobby(LinkId link);
  // Every visible room plus removed entries for rooms listed last time and gone or hidden
  // since; remembers what it listed. Nothing while the lobby is empty: nobody would read it,
  // and building it walks every room (on every pump while players join).
  std::optional<msg::RoomList> PublishList();

 private:
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  std::set<LinkId> lobby;
  std::set<std::string> lastListed;
  bool listChanged = false;
  int32_t viewsPerActor;
  uint64_t nextOrder = 1;
  uint64_t nextGeneratedName = 1;
};

}  // namespace redline
