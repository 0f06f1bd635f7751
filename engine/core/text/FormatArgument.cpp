/*
 * Picks the text form by the type held: bools and strings are answered here without the culture,
 * and each number type goes to its own NumberFormat overload.
 */
#include "core/text/FormatArgument.h"

#include "core/text/NumberFormat.h"

namespace redline {

std::string FormatArgument::ToString(std::string_view format, const Culture& culture) const {
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else {
          return NumberFormat::Format(v, format, culture);
        }
      },
      value);
}

}  // namespace redline
