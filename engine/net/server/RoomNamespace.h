#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/protocol/Messages.h"
#include "net/server/Room.h"
#include "net/server/RoomListing.h"

namespace redline {

// The rooms and the lobby of one application version in one region. Rooms of different
// namespaces never meet, so the same room name may exist once in each.
class RoomNamespace {
 public:
  // Rooms created here number their members' views in blocks of viewsPerActor.
  RoomNamespace(RoomListing::Limits listLimits, int32_t viewsPerActor)
      : listing(listLimits), viewsPerActor(viewsPerActor) {}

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

  // The lobby and what it is shown. Call Relist after any change to a room.
  RoomListing& Listing() { return listing; }
  const RoomListing& Listing() const { return listing; }
  void Relist(const Room& room) { listing.Update(room.ListEntry()); }

 private:
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  RoomListing listing;
  int32_t viewsPerActor;
  uint64_t nextOrder = 1;
  uint64_t nextGeneratedName = 1;
};

}  // namespace redline
