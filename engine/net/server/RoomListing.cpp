/*
 * Stores each listed room's encoded entry under a rising version number and sends a reader the
 * entries newer than the version it has seen. Update and Remove pass changes to Stamp, and Publish
 * serves the readers that are due, building pages once for those at the same place. A removed room
 * stays as a marker until Trim finds that no reader still needs it.
 */
#include "net/server/RoomListing.h"

#include <algorithm>
#include <cmath>

#include "net/protocol/MessageCodec.h"

namespace redline {

void RoomListing::Update(const RoomListEntry& entry) {
  Item item;
  item.removed = entry.removed || !entry.visible;
  if (item.removed) {
    auto found = items.find(entry.name);
    // A room nobody was shown needs no removal.
    if (found == items.end() || found->second.removed) return;
    Remove(entry.name);
    return;
  }
  item.encoded = MessageCodec::EncodeEntry(entry);
  auto found = items.find(entry.name);
  // An update that encodes to the same bytes takes no new version, so readers aren't sent it
  // again.
  if (found != items.end() && !found->second.removed && found->second.encoded == item.encoded) return;
  Stamp(entry.name, std::move(item));
}

void RoomListing::Remove(const std::string& name) {
  auto found = items.find(name);
  if (found == items.end() || found->second.removed) return;
  // With no readers nobody has to learn of the removal, so no marker is kept.
  if (readers.empty()) {
    Forget(found->second.version);
    items.erase(found);
    return;
  }
  RoomListEntry removed;
  removed.name = name;
  removed.open = false;
  removed.visible = false;
  removed.removed = true;
  Stamp(name, Item{0, true, MessageCodec::EncodeEntry(removed)});
}

void RoomListing::Stamp(const std::string& name, Item item) {
  auto found = items.find(name);
  // Leaves one version per room in history: a room stamped 4 and then 9 is found only at 9, so a
  // reader at 3 gets just its latest state.
  if (found != items.end()) Forget(found->second.version);
  item.version = ++latest;
  history.emplace(item.version, name);
  if (item.removed) removedVersions.insert(item.version);
  items.insert_or_assign(name, std::move(item));
}

void RoomListing::Join(LinkId link, double now) {
  auto [reader, added] = readers.try_emplace(link);
  reader->second.reset = true;
  // A newcomer is served at once; one already in the lobby keeps its pace.
  if (added) reader->second.nextUpdate = now;
}

void RoomListing::Leave(LinkId link) {
  readers.erase(link);
  // Without readers the oldest needed version is the latest, so this clears all removal markers.
  if (readers.empty()) Trim();
}

double RoomListing::NextSlot(double now) const {
  // Slots are multiples of the interval and strictly later than now: with an interval of 5, both
  // 12.3 and 10 give 15. Shared slots bring readers to the same place, where they can share pages.
  return (std::floor(now / limits.updateInterval) + 1) * limits.updateInterval;
}

RoomListing::Batch RoomListing::Pages(const Reader& reader) const {
  Batch batch;
  batch.seen = reader.seen;
  auto from = reader.reset ? history.begin() : history.upper_bound(reader.seen);
  std::vector<std::span<const uint8_t>> page;
  size_t pageSize = MessageCodec::RoomListHeaderBytes;
  bool first = true;
  auto flush = [&](bool more) {
    // The reset mark goes on the first page of a fresh list only.
    batch.pages.push_back(MessageCodec::EncodeRoomList(reader.reset && first, more, page));
    first = false;
    page.clear();
    pageSize = MessageCodec::RoomListHeaderBytes;
  };
  for (auto at = from; at != history.end(); ++at) {
    const Item& item = items.find(at->second)->second;
    // A fresh list has nothing to remove.
    if (!(reader.reset && item.removed)) {
      // The page being filled counts towards the budget: with a budget of 3 the loop stops when
      // the third page is full, and the flush after the loop sends it.
      if (pageSize + item.encoded.size() > limits.pageBytes) {
        // The budget is spent: the rest waits for the next update.
        if (batch.pages.size() + 1 >= limits.pageBudget) break;
        flush(true);
      }
      // The page refers to the item's bytes without copying them, so items must stay unchanged
      // until the flush.
      page.emplace_back(item.encoded);
      pageSize += item.encoded.size();
    }
    // Moves past skipped removals too. The break above leaves it at the last entry placed, where
    // the next batch resumes.
    batch.seen = at->first;
  }
  // Runs even with no entries, so a fresh reader of an empty list still gets a page.
  flush(false);
  return batch;
}

void RoomListing::Publish(double now, const SendPage& send) {
  // Readers due now, grouped by the place they are at: each group's pages are built once.
  std::map<std::pair<bool, uint64_t>, std::vector<LinkId>> groups;
  for (auto& [link, reader] : readers) {
    if (reader.nextUpdate > now) continue;
    // An up-to-date reader keeps its past nextUpdate, so the next change reaches it at the first
    // Publish after it.
    if (!reader.reset && reader.seen >= latest) continue;
    groups[{reader.reset, reader.seen}].push_back(link);
  }
  for (auto& [place, links] : groups) {
    Reader probe{place.second, place.first, 0};
    Batch batch = Pages(probe);
    for (const std::vector<uint8_t>& page : batch.pages) send(links, page);
    for (LinkId link : links) {
      // at throws for a missing link, so send must not make any of these readers leave.
      Reader& reader = readers.at(link);
      reader.seen = batch.seen;
      // Cleared even when the budget cut the list short; the remaining rooms follow as ordinary
      // changes.
      reader.reset = false;
      reader.nextUpdate = NextSlot(now);
    }
  }
  if (!groups.empty()) Trim();
}

void RoomListing::Trim() {
  uint64_t oldest = latest;
  for (const auto& [link, reader] : readers) {
    // A reader waiting for a fresh list needs no removals, so it holds none back.
    if (!reader.reset) oldest = std::min(oldest, reader.seen);
  }
  // With readers at 7 and 12, a removal at 5 is dropped and one at 9 stays for the slower reader.
  while (!removedVersions.empty() && *removedVersions.begin() <= oldest) {
    uint64_t version = *removedVersions.begin();
    // Must precede Forget, which erases the history entry that supplies the name.
    items.erase(history.at(version));
    Forget(version);
  }
}

void RoomListing::Forget(uint64_t version) {
  history.erase(version);
  removedVersions.erase(version);
}

}  // namespace redline
