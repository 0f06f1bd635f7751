/*
 * Keeps two linked indexes: entries finds a key's counts, and ranks orders the same keys by what
 * eviction would lose. Begin, End and Add go through Touch, which creates the entry or restarts an
 * ended window, then Rerank, which must follow to bring the order up to date. Clear skips Touch,
 * and Read changes nothing.
 */
#include "online/backend/AttemptTable.h"

#include <algorithm>

namespace redline {

AttemptTable::AttemptTable(std::chrono::seconds window, std::size_t capacity)
    : window(window), capacity(std::max<std::size_t>(capacity, 1)) {}

AttemptTable::Counts AttemptTable::Read(const std::string& key, TimePoint now) {
  auto found = entries.find(key);
  if (found == entries.end()) return Counts{0, 0, now};
  Counts counts = found->second.counts;
  if (now - counts.windowStart >= window) counts = Counts{0, counts.running, now};
  return counts;
}

AttemptTable::Entry& AttemptTable::Touch(const std::string& key, TimePoint now) {
  auto found = entries.find(key);
  if (found == entries.end()) {
    if (entries.size() >= capacity) MakeRoom(now);
    found = entries.emplace(key, Entry{Counts{0, 0, now}, ranks.end()}).first;
    // The rank points at the key stored in the map node, which stays put when the table rehashes.
    found->second.rank = ranks.emplace(Rank{0, ++clock}, &found->first).first;
  }
  Entry& entry = found->second;
  // Running attempts outlive the window: 3 counted and 1 running become 0 and 1.
  if (now - entry.counts.windowStart >= window) entry.counts = Counts{0, entry.counts.running, now};
  return entry;
}

void AttemptTable::Rerank(Entry& entry) {
  const std::string* key = entry.rank->second;
  ranks.erase(entry.rank);
  entry.rank = ranks.emplace(Rank{entry.counts.counted + entry.counts.running, ++clock}, key).first;
}

void AttemptTable::MakeRoom(TimePoint now) {
  // Ended windows go first, swept now and then rather than on every insert.
  if (now - lastSweep >= window / 16) {
    lastSweep = now;
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->second.counts.running == 0 && now - it->second.counts.windowStart >= window) {
        ranks.erase(it->second.rank);
        it = entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  while (entries.size() >= capacity && !ranks.empty()) {
    auto least = ranks.begin();
    // Copied because erasing the entry also destroys the string that the rank points to.
    const std::string key = *least->second;
    ranks.erase(least);
    entries.erase(key);
  }
}

void AttemptTable::Begin(const std::string& key, TimePoint now) {
  Entry& entry = Touch(key, now);
  ++entry.counts.running;
  Rerank(entry);
}

void AttemptTable::End(const std::string& key, bool failed, TimePoint now) {
  if (!entries.count(key)) return;  // made room for others while it ran
  Entry& entry = Touch(key, now);
  if (entry.counts.running > 0) --entry.counts.running;
  if (failed) ++entry.counts.counted;
  Rerank(entry);
}

void AttemptTable::Add(const std::string& key, TimePoint now) {
  Entry& entry = Touch(key, now);
  ++entry.counts.counted;
  Rerank(entry);
}

void AttemptTable::Clear(const std::string& key) {
  auto found = entries.find(key);
  if (found == entries.end()) return;
  found->second.counts.counted = 0;
  Rerank(found->second);
}

std::chrono::seconds AttemptTable::RetryAfter(const Counts& counts, TimePoint now) const {
  // Rounds up so a client does not return early: 9.2 seconds left gives 10, and an ended window
  // gives 1.
  auto left = std::chrono::ceil<std::chrono::seconds>(counts.windowStart + window - now);
  return std::max(left, std::chrono::seconds(1));
}

}  // namespace redline
