/*
 * Appends values low byte first, passing floats through the integer writers as bit patterns.
 */
#include "net/protocol/ByteWriter.h"

#include <bit>

namespace redline {

void ByteWriter::Fixed(uint64_t v, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) { U32(std::bit_cast<uint32_t>(v)); }

void ByteWriter::F64(double v) { U64(std::bit_cast<uint64_t>(v)); }

void ByteWriter::VarUint(uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low eight bits and the OR marks more to come: 300 becomes 0xAC, 0x02.
    bytes.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes.push_back(static_cast<uint8_t>(v));
}

void ByteWriter::String(std::string_view s) {
  VarUint(s.size());
  bytes.insert(bytes.end(), s.begin(), s.end());
}

}  // namespace redline
