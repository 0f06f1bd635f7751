/*
 * Turns float colours and hex text into byte colours, and byte colours back into hex text.
 * FromColor quantises each component through ToByte; ParseHex checks the length and every digit
 * before it builds a value.
 */
#include "core/math/Color32.h"

#include "core/math/Rounding.h"

namespace redline {
namespace {
std::uint8_t ToByte(float v) {
  // The negated test also catches NaN, so the rounding never sees one; 0.5 gives 127.5, which
  // rounds to the even 128.
  const float clamped = !(v >= 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<std::uint8_t>(MathUtil::RoundHalfEvenToInt(clamped * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHexByte(std::string& out, std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 15]);
}
}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::optional<Color32> Color32::ParseHex(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  int digits[8] = {};
  for (std::size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(text[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  std::uint8_t c[4] = {0, 0, 0, 255};
  const bool shortForm = n <= 4;
  const std::size_t components = shortForm ? n : n / 2;
  for (std::size_t i = 0; i < components; ++i) {
    // Multiplying by 17 repeats the digit: 8 gives 136, which is hex 88. In the long form "A3"
    // gives 10 * 16 + 3 = 163.
    c[i] = shortForm ? static_cast<std::uint8_t>(digits[i] * 17)
                     : static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
  }
  return Color32{c[0], c[1], c[2], c[3]};
}

std::string Color32::ToHexRGB() const {
  std::string s;
  AppendHexByte(s, r);
  AppendHexByte(s, g);
  AppendHexByte(s, b);
  return s;
}

std::string Color32::ToHexRGBA() const {
  std::string s = ToHexRGB();
  AppendHexByte(s, a);
  return s;
}

}  // namespace redline
