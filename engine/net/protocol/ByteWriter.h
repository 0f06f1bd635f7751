#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace redline {

// Appends little-endian primitives and varint-prefixed strings to a growing buffer.
class ByteWriter {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) { Fixed(v, 2); }
  void U32(uint32_t v) { Fixed(v, 4); }
  void U64(uint64_t v) { Fixed(v, 8); }
  void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
  void I64(int64_t v) { Fixed(static_cast<uint64_t>(v), 8); }
  void F32(float v);
  void F64(double v);
  // Unsigned LEB128: lengths and counts.
  void VarUint(uint64_t v);
  void String(std::string_view s);

  const std::vector<uint8_t>& Bytes() const { return bytes; }
  std::vector<uint8_t> Take() { return std::move(bytes); }

 private:
  void Fixed(uint64_t v, int count);

  std::vector<uint8_t> bytes;
};

}  // namespace redline
