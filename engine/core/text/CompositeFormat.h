#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/text/Culture.h"
#include "core/text/FormatArgument.h"

namespace redline {

// Composite formatting: "Your Power: {0}", "{0:00}:{1:00}", "{0:D2}", "{1,-8:F2}".
// A format item is "{index[,alignment][:format]}": alignment pads with spaces to that many
// UTF-16 units (left-aligned when negative); the format goes to the argument (see
// NumberFormat). "{{" and "}}" write single braces.
// A bad format string never fails: an item that does not parse, or names a missing argument,
// is written out as its own text up to and including its closing brace ("{5}", "{x}", an
// unclosed "{0" to the end), and a lone '}' is written as it is.
class CompositeFormat {
 public:
  static std::string Apply(const Culture& culture, std::string_view format,
                           std::span<const FormatArgument> args);
};

template <typename... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
  const std::array<FormatArgument, sizeof...(Args)> list{FormatArgument(args)...};
  return CompositeFormat::Apply(culture, format, list);
}

}  // namespace redline
