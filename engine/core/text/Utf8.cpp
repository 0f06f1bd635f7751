/*
 * Converts between UTF-8 bytes and code points, forward and backward. Decode is the one place that
 * judges whether a sequence is valid; DecodeBefore and Utf16Length build on it. A failed decode
 * uses up one byte, so a scan still advances and picks up again at the next byte.
 */
#include "core/text/Utf8.h"

namespace redline {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

char32_t Utf8::Decode(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int length = 0;
  char32_t cp = 0;
  // The smallest value that needs the chosen length: E0 80 80 decodes to 0, below 0x800, and is
  // rejected as overlong.
  char32_t min = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    // Stray continuation bytes land here, as do C0 and C1, which could only start overlong forms,
    // and F5 upward, which would pass U+10FFFF.
    ++pos;
    return kReplacement;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(byte(pos + i))) {
      ++pos;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

char32_t Utf8::DecodeBefore(std::string_view text, size_t& pos) {
  // Step back over up to three continuation bytes and check that they decode as one unit.
  size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
  size_t probe = start;
  char32_t cp = Decode(text, probe);
  // The unit must end exactly at pos. In "a" followed by a lone 0x80, decoding from 'a' stops one
  // byte short, so only the 0x80 is taken, as U+FFFD.
  if (probe == pos) {
    pos = start;
    return cp;
  }
  --pos;
  return kReplacement;
}

void Utf8::Append(std::string& out, char32_t cp) {
  // Surrogates and values too large have no UTF-8 form; U+FFFD takes their place so that the
  // appended bytes stay valid.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 splits into 3 and 0x29, giving C3 A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t Utf8::Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t pos = 0; pos < text.size();) units += Decode(text, pos) > 0xFFFF ? 2 : 1;
  return units;
}

}  // namespace redline
