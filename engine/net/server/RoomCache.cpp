/*
 * Keeps packets in arrival order along with two running sums, a total and one per sender. Add
 * charges an entry and Forget takes back the same amount just before the entry is erased, while
 * Clear resets entries and sums together.
 */
#include "net/server/RoomCache.h"

#include <algorithm>

namespace redline {

size_t RoomCache::CostOf(size_t packetBytes) { return sizeof(Entry) + packetBytes; }

void RoomCache::AddCreation(const msg::CreateObject& creation, std::vector<uint8_t> packet) {
  Add(Entry{creation.owner, creation.viewIds.empty() ? 0 : creation.viewIds.front(), true, std::move(packet)});
}

void RoomCache::AddCall(const msg::RemoteCall& call, std::vector<uint8_t> packet) {
  Add(Entry{call.sender, call.viewId, false, std::move(packet)});
}

void RoomCache::Add(Entry entry) {
  entry.packet.shrink_to_fit();
  // Measured after the shrink, and by capacity because shrink_to_fit may leave some slack. Moving
  // a vector hands over its buffer, so Forget later finds the same capacity.
  size_t cost = CostOf(entry.packet.capacity());
  bytes += cost;
  bytesBySender[entry.sender] += cost;
  entries.push_back(std::move(entry));
}

void RoomCache::Forget(const Entry& entry) {
  size_t cost = CostOf(entry.packet.capacity());
  bytes -= cost;
  auto found = bytesBySender.find(entry.sender);
  found->second -= cost;
  // Removing a sender at zero keeps the map to senders that still have entries.
  if (found->second == 0) bytesBySender.erase(found);
}

void RoomCache::DropObject(const std::vector<int32_t>& viewIds) {
  if (viewIds.empty()) return;
  auto isOurs = [&](int32_t view) { return std::find(viewIds.begin(), viewIds.end(), view) != viewIds.end(); };
  std::erase_if(entries, [&](const Entry& entry) {
    // A creation matches by first view, a call by any view: for {1001, 1002} the creation stored
    // under 1001 goes, and so does a call to 1002.
    bool drop = entry.creation ? entry.viewId == viewIds.front() : isOurs(entry.viewId);
    if (drop) Forget(entry);
    return drop;
  });
}

void RoomCache::DropSender(int32_t actor, int32_t firstCreatedView) {
  std::erase_if(entries, [&](const Entry& entry) {
    if (entry.sender != actor || (!entry.creation && entry.viewId < firstCreatedView)) return false;
    Forget(entry);
    return true;
  });
}

void RoomCache::Clear() {
  entries.clear();
  bytes = 0;
  bytesBySender.clear();
}

size_t RoomCache::BytesFrom(int32_t sender) const {
  auto found = bytesBySender.find(sender);
  return found == bytesBySender.end() ? 0 : found->second;
}

}  // namespace redline
