#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/RoomListEntry.h"
#include "net/transport/TransportEvent.h"

namespace redline {

// What the lobby clients of one namespace are shown. Each room has one entry, encoded once when
// it changes and stamped with a version that orders all changes; a room gone or hidden keeps a
// removed entry until every lobby client has passed it. A change that no list shows (a property
// that is not listed) leaves the entry and its version alone, so it costs the lobby nothing.
//
// Each lobby client holds its place in that order and is sent only the entries changed since:
// the whole list from the start when it joins the lobby, the changes later. Updates go out on a
// grid of the update interval, at most one per client per interval and at most pageBudget pages
// of at most pageBytes each; what does not fit waits for the next one. Clients at the same place
// get the same packets, built once. Pages of one update but its last say more follows.
class RoomListing {
 public:
  struct Limits {
    double updateInterval = 0.5;
    size_t pageBytes = 16 * 1024;
    size_t pageBudget = 4;
  };
  using SendPage = std::function<void(std::span<const LinkId> links, const std::vector<uint8_t>& packet)>;

  explicit RoomListing(Limits limits) : limits(limits) {}

  // The entry as a list shows the room now; a hidden room is listed as removed.
  void Update(const RoomListEntry& entry);
  // The room is gone.
  void Remove(const std::string& name);

  // A client enters the lobby, or asks for the whole list again: it is sent everything from
  // the start at its next update, which for a newcomer is the next Publish.
  void Join(LinkId link, double now);
  void Leave(LinkId link);
  bool Contains(LinkId link) const { return readers.contains(link); }
  size_t ReaderCount() const { return readers.size(); }

  // Sends the updates that are due.
  void Publish(double now, const SendPage& send);

  size_t EntryCount() const { return items.size(); }

 private:
  struct Item {
    uint64_t version = 0;
    bool removed = false;
    std::vector<uint8_t> encoded;
  };
  struct Reader {
    uint64_t seen = 0;
    bool reset = true;
    double nextUpdate = 0;
  };
  struct Batch {
    std::vector<std::vector<uint8_t>> pages;
    uint64_t seen = 0;
  };

  void Stamp(const std::string& name, Item item);
  Batch Pages(const Reader& reader) const;
  // Removed entries every client has passed are no longer needed.
  void Trim();
  void Forget(uint64_t version);
  double NextSlot(double now) const;

  Limits limits;
  std::map<std::string, Item, std::less<>> items;
  std::map<uint64_t, std::string> history;  // version -> room name, one per entry
  std::set<uint64_t> removedVersions;
  uint64_t latest = 0;
  std::map<LinkId, Reader> readers;
};

}  // namespace redline
