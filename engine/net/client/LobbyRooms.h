#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace redline {

// The client's copy of the lobby's room list, put together from the server's pages: a reset
// page starts it over, the others change or remove the rooms they name.
class LobbyRooms {
 public:
  // True when the page ends an update, so the list is worth reporting.
  bool Apply(msg::RoomList page);
  void Clear() { rooms.clear(); }

  // Every room listed now, by name.
  std::vector<RoomListEntry> List() const;

 private:
  std::map<std::string, RoomListEntry> rooms;
};

}  // namespace redline
