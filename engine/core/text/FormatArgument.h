#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/text/Culture.h"

namespace redline {

// One value handed to composite formatting: an integer, a float, a double, text or a bool.
class FormatArgument {
 public:
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArgument(T v) {  // NOLINT: implicit, so Format(culture, "{0}", 5) reads naturally
    if constexpr (std::is_signed_v<T>) {
      value = static_cast<int64_t>(v);
    } else {
      value = static_cast<uint64_t>(v);
    }
  }
  FormatArgument(bool v) : value(v) {}
  FormatArgument(char v) : value(std::string(1, v)) {}
  FormatArgument(float v) : value(v) {}
  FormatArgument(double v) : value(v) {}
  FormatArgument(const char* v) : value(std::string(v ? v : "")) {}
  FormatArgument(std::string_view v) : value(std::string(v)) {}
  FormatArgument(std::string v) : value(std::move(v)) {}

  // The value under a format item's format string (see NumberFormat for numbers). Bools are
  // "True" or "False" and text is written as it is; both ignore the format string.
  std::string ToString(std::string_view format, const Culture& culture) const;

 private:
  std::variant<int64_t, uint64_t, float, double, bool, std::string> value;
};

}  // namespace redline
