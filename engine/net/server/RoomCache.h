#pragma once

#include <cstdint>
#include <vector>

#include "net/protocol/Messages.h"

namespace redline {

// What a late joiner must replay to rebuild the room: networked creations and buffered calls,
// in the order the server accepted them, each with the sender the server stamped.
class RoomCache {
 public:
  struct Entry {
    int32_t sender = 0;
    Message message;  // msg::CreateObject or msg::RemoteCall
  };

  void AddCreation(msg::CreateObject creation);
  void AddCall(msg::RemoteCall call);
  // The creation of the object with these views and every call addressed to one of them.
  void DropObject(const std::vector<int32_t>& viewIds);
  // Everything the actor sent but its calls to scene views (ids below firstCreatedView).
  void DropSender(int32_t actor, int32_t firstCreatedView);
  void Clear() { entries.clear(); }

  const std::vector<Entry>& Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

}  // namespace redline
