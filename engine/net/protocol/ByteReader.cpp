/*
 * Decodes little-endian integers, bit-pattern floats, varints and UTF-8 strings from a span of
 * bytes it does not own. The numeric reads all come down to Fixed, which does the bounds check and
 * honours the sticky failure flag; VarUint builds on U8, Count on VarUint and String on Count.
 * Each read assigns its output only after its checks pass, which is what keeps outputs untouched
 * on failure.
 */
#include "net/protocol/ByteReader.h"

#include <bit>

namespace redline {

bool ByteReader::Fixed(uint64_t& v, int count) {
  if (failed || Remaining() < static_cast<size_t>(count)) return Fail();
  uint64_t result = 0;
  // The widening cast comes before the shift: an int-promoted byte could not be shifted by 32 or
  // more. Bytes 0x34, 0x12 with count 2 give 0x1234.
  for (int i = 0; i < count; ++i) result |= static_cast<uint64_t>(data[position + i]) << (8 * i);
  position += count;
  v = result;
  return true;
}

bool ByteReader::U8(uint8_t& v) {
  uint64_t raw;
  if (!Fixed(raw, 1)) return false;
  v = static_cast<uint8_t>(raw);
  return true;
}

bool ByteReader::U16(uint16_t& v) {
  uint64_t raw;
  if (!Fixed(raw, 2)) return false;
  v = static_cast<uint16_t>(raw);
  return true;
}

bool ByteReader::U32(uint32_t& v) {
  uint64_t raw;
  if (!Fixed(raw, 4)) return false;
  v = static_cast<uint32_t>(raw);
  return true;
}

bool ByteReader::U64(uint64_t& v) { return Fixed(v, 8); }

bool ByteReader::I32(int32_t& v) {
  uint32_t raw;
  if (!U32(raw)) return false;
  v = static_cast<int32_t>(raw);
  return true;
}

bool ByteReader::I64(int64_t& v) {
  uint64_t raw;
  if (!U64(raw)) return false;
  v = static_cast<int64_t>(raw);
  return true;
}

bool ByteReader::F32(float& v) {
  uint32_t raw;
  if (!U32(raw)) return false;
  v = std::bit_cast<float>(raw);
  return true;
}

bool ByteReader::F64(double& v) {
  uint64_t raw;
  if (!U64(raw)) return false;
  v = std::bit_cast<double>(raw);
  return true;
}

bool ByteReader::Bool(bool& v) {
  uint8_t raw;
  if (!U8(raw)) return false;
  if (raw > 1) return Fail();
  v = raw == 1;
  return true;
}

bool ByteReader::VarUint(uint64_t& v) {
  uint64_t result = 0;
  // Seven bits per byte, lowest group first: 0xAC, 0x02 gives 0x2C + (2 << 7) = 300.
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t byte;
    if (!U8(byte)) return false;
    // The tenth byte may only hold the top bit of a 64-bit value.
    if (shift == 63 && byte > 1) return Fail();
    result |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      v = result;
      return true;
    }
  }
  return Fail();
}

bool ByteReader::Count(size_t& v, size_t maxCount, size_t minItemBytes) {
  uint64_t raw;
  if (!VarUint(raw)) return false;
  // Testing maxCount first bounds raw before the multiplication. With minItemBytes 4 and 10 bytes
  // left, a count of 3 fails because 12 exceeds 10.
  if (raw > maxCount || raw * minItemBytes > Remaining()) return Fail();
  v = static_cast<size_t>(raw);
  return true;
}

bool ByteReader::String(std::string& v, size_t maxBytes) {
  size_t length;
  if (!Count(length, maxBytes)) return false;
  // Count has already proved that length bytes remain, so the view stays inside data.
  std::string_view text(reinterpret_cast<const char*>(data.data() + position), length);
  if (!IsValidUtf8(text)) return Fail();
  v.assign(text);
  position += length;
  return true;
}

bool ByteReader::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t codePoint;
    if ((byte & 0xE0) == 0xC0) {
      extra = 1;
      codePoint = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2;
      codePoint = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3;
      codePoint = byte & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so that index must exist.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // 0xC0, 0xAF decodes to 0x2F, which is below smallest[1] = 0x80 and so is refused.
    if (codePoint < smallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace redline
