#pragma once

#include "net/protocol/ByteReader.h"
#include "net/protocol/ByteWriter.h"
#include "net/protocol/Value.h"

namespace redline {

// Tagged binary form of a Value: one tag byte, then the payload. Reading refuses unknown tags,
// nesting deeper than WireLimits::MaxValueDepth, oversized strings and collections, duplicate
// map keys and invalid UTF-8.
class ValueCodec {
 public:
  static void Write(ByteWriter& out, const Value& value);
  static bool Read(ByteReader& in, Value& value, size_t depth = 0);

  static void WriteMap(ByteWriter& out, const ValueMap& map);
  static bool ReadMap(ByteReader& in, ValueMap& map, size_t depth = 0);
  static void WriteArray(ByteWriter& out, const ValueArray& array);
  static bool ReadArray(ByteReader& in, ValueArray& array, size_t depth = 0);

  // Bytes as written.
  static size_t MapBytes(const ValueMap& map);
  static size_t ArrayBytes(const ValueArray& array);
};

}  // namespace redline
