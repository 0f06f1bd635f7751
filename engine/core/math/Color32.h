#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/math/Color.h"

namespace redline {

// A colour as four bytes (0..255), for pixels and hex colour texts.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}

  // Each component clamped to [0, 1] (NaN gives 0), times 255, rounded half to even.
  static Color32 FromColor(const Color& c);
  // Each component divided by 255.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; one digit d means
  // dd); without an alpha part the colour is opaque. Anything else gives no value.
  static std::optional<Color32> ParseHex(std::string_view text);
  // "RRGGBB" and "RRGGBBAA" in upper-case hex, without "#".
  std::string ToHexRGB() const;
  std::string ToHexRGBA() const;

  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace redline
