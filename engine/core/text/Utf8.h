#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace redline {

// UTF-8 decoding and encoding. Malformed input never fails: each bad byte reads as U+FFFD.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // The code point at `pos`, advancing `pos` past it. `pos` must be before the end.
  static char32_t Decode(std::string_view text, size_t& pos);
  // The code point that ends just before `pos`, moving `pos` back to its start. `pos` > 0.
  static char32_t DecodeBefore(std::string_view text, size_t& pos);
  static void Append(std::string& out, char32_t codePoint);
  // Length in UTF-16 code units: two for code points above U+FFFF, one for the others.
  static size_t Utf16Length(std::string_view text);
};

}  // namespace redline
