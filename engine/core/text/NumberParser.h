#pragma once

#include <cstdint>
#include <string_view>

#include "core/text/Culture.h"

namespace redline {

// Reads numbers written in a culture. Each function returns false and leaves `out` untouched
// when the whole text is not one number.
//
// Integers: optional ASCII white space, an optional leading sign (the culture's or '+'/'-'),
// ASCII digits, optional white space. A value out of range is a failure.
// Floating: as integers, plus the culture's group separators among the integer digits (after
// the first one; a space also matches a no-break-space separator), the culture's decimal
// separator, and an exponent "e" or "E" with an optional sign and at least one digit. A value
// too large for the type is a failure; one too small to represent reads as zero. Hex,
// "inf" and "nan" spellings, and the culture's infinity and NaN symbols, are failures.
class NumberParser {
 public:
  static bool TryParseInt(std::string_view text, const Culture& culture, int32_t& out);
  static bool TryParseInt64(std::string_view text, const Culture& culture, int64_t& out);
  static bool TryParseFloat(std::string_view text, const Culture& culture, float& out);
  static bool TryParseDouble(std::string_view text, const Culture& culture, double& out);
};

}  // namespace redline
