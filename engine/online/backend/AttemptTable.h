#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace redline {

// Counts per key (a name, an address) in fixed windows: failures (or uses) in the current window
// and attempts still running. It holds at most `capacity` keys. When full, the key with the least
// at stake makes room (fewest failures and attempts running, then the longest untouched), so a
// flood of fresh keys pushes out only other fresh keys, never the keys it is guessing at.
// Not thread-safe: its owner locks.
class AttemptTable {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  struct Counts {
    int counted = 0;  // failures, or uses
    int running = 0;
    TimePoint windowStart{};
  };

  AttemptTable(std::chrono::seconds window, std::size_t capacity);

  // The key's counts now; an ended window reads as none counted.
  Counts Read(const std::string& key, TimePoint now);
  void Begin(const std::string& key, TimePoint now);  // one more attempt running
  void End(const std::string& key, bool failed, TimePoint now);  // a running attempt ended
  void Add(const std::string& key, TimePoint now);  // one more failure or use
  void Clear(const std::string& key);  // the counted ones, not those running
  // Seconds until the key's window ends (at least 1).
  std::chrono::seconds RetryAfter(const Counts& counts, TimePoint now) const;
  std::size_t Size() const { return entries.size(); }

 private:
  using Rank = std::pair<int, std::uint64_t>;  // what is at stake, then when last touched
  struct Entry {
    Counts counts;
    std::map<Rank, const std::string*>::iterator rank;
  };

  Entry& Touch(const std::string& key, TimePoint now);
  void Rerank(Entry& entry);
  void MakeRoom(TimePoint now);

  std::chrono::seconds window;
  std::size_t capacity;
  std::uint64_t clock = 0;
  TimePoint lastSweep{};
  std::unordered_map<std::string, Entry> entries;
  std::map<Rank, const std::string*> ranks;
};

}  // namespace redline
