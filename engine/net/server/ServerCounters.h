#pragma once

#include <cstdint>

namespace redline {

// What a room server reports about itself.
struct ServerCounters {
  uint64_t rooms = 0;
  uint64_t players = 0;  // connected clients
  uint64_t messagesIn = 0;
  uint64_t messagesOut = 0;
  uint64_t malformedDropped = 0;  // undecodable, oversized or on the wrong channel
  uint64_t refused = 0;           // decoded but refused: wrong state, trust rules, rate limits
  uint64_t droppedOutOfMemory = 0;  // clients dropped because handling their message ran out of memory
  uint64_t roomListBytesOut = 0;    // room list pages sent to lobby clients, in bytes
};

}  // namespace redline
