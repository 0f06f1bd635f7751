#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/protocol/WireLimits.h"

namespace redline {

// Reads what ByteWriter wrote, bounds-checking every step. The first failure sticks: later
// reads return false and leave their outputs untouched, so a decoder can read a whole record
// and test Ok() once. Lengths are checked against the bytes left before anything is allocated.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data(data) {}

  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool U64(uint64_t& v);
  bool I32(int32_t& v);
  bool I64(int64_t& v);
  bool F32(float& v);
  bool F64(double& v);
  bool Bool(bool& v);
  bool VarUint(uint64_t& v);
  // A count of items that take at least minItemBytes each; refused above maxCount.
  bool Count(size_t& v, size_t maxCount, size_t minItemBytes = 1);
  // Valid UTF-8 of at most maxBytes bytes.
  bool String(std::string& v, size_t maxBytes);

  // Counts one decoded value against the packet's budget: however its arrays nest, a packet
  // makes the decoder build at most that many values.
  bool TakeValue() {
    if (valuesLeft == 0) return Fail();
    --valuesLeft;
    return true;
  }

  bool Fail() {
    failed = true;
    return false;
  }
  bool Ok() const { return !failed; }
  bool AtEnd() const { return position == data.size(); }
  size_t Remaining() const { return data.size() - position; }

  static bool IsValidUtf8(std::string_view text);

 private:
  bool Fixed(uint64_t& v, int count);

  std::span<const uint8_t> data;
  size_t position = 0;
  bool failed = false;
  size_t valuesLeft = WireLimits::MaxValuesPerPacket;
};

}  // namespace redline
