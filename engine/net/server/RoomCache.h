#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "net/protocol/Messages.h"

namespace redline {

// What a late joiner must replay to rebuild the room: networked creations and buffered calls,
// in the order the server accepted them, each with the sender the server stamped. Entries are
// kept as the packets the joiner gets, never decoded: what the cache holds costs what it
// weighs on the wire (a decoded array of nulls weighs fifty times more), and a replay encodes
// nothing. The memory each entry costs is summed per room and per sender so both can be bounded.
class RoomCache {
 public:
  struct Entry {
    int32_t sender = 0;
    // The creation's first view id, or the view a call is addressed to.
    int32_t viewId = 0;
    bool creation = false;
    std::vector<uint8_t> packet;
  };

  // What an entry holding a packet of this size costs in memory.
  static size_t CostOf(size_t packetBytes);

  void AddCreation(const msg::CreateObject& creation, std::vector<uint8_t> packet);
  void AddCall(const msg::RemoteCall& call, std::vector<uint8_t> packet);
  // The creation of the object with these views and every call addressed to one of them.
  void DropObject(const std::vector<int32_t>& viewIds);
  // Everything the actor sent but its calls to scene views (ids below firstCreatedView).
  void DropSender(int32_t actor, int32_t firstCreatedView);
  void Clear();

  const std::vector<Entry>& Entries() const { return entries; }
  // Memory held, in all and by what one sender sent.
  size_t Bytes() const { return bytes; }
  size_t BytesFrom(int32_t sender) const;

 private:
  void Add(Entry entry);
  void Forget(const Entry& entry);

  std::vector<Entry> entries;
  size_t bytes = 0;
  std::map<int32_t, size_t> bytesBySender;
};

}  // namespace redline
