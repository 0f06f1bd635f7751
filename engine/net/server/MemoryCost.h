#pragma once

#include <cstddef>

#include "net/protocol/Value.h"

namespace redline {

// What decoded values cost the server in memory: each value's own size plus what it holds on
// the heap, a tree node for each map entry. Bounds on what a client may make the server keep
// are taken in these bytes as well as in wire bytes: an array of nulls weighs about fifty times
// more decoded than on the wire.
struct MemoryCost {
  static size_t Of(const Value& value);
  static size_t Of(const ValueArray& array);
  static size_t Of(const ValueMap& map);
};

}  // namespace redline
