#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/Culture.h"

namespace redline {

// Numbers as text in a culture's separators and symbols. Never uses group separators.
//
// Format strings (case-insensitive letter, optional precision):
//   "" or "G[n]"  general: n significant digits (default 15 for double, 7 for float), trailing
//                 zeros dropped, exponent form "1.5E+20" / "1E-05" when the decimal exponent is
//                 below -4 or at least the digit count; integers in full.
//   "F[n]"        fixed: n decimals (default 2).
//   "D[n]"        integers only: at least n digits, the sign outside them (-5 with "D2" is "-05").
//   otherwise     a custom pattern: '0' a digit that always shows, '#' a digit that shows when
//                 significant, '.' the decimal separator; '...' or "..." quote literal text and
//                 '\' escapes one character; any other character is written as it is.
// A floating value is rounded half away from zero on its shortest round-trip decimal form, so
// 2.675 with "F2" gives "2.68". A result whose digits are all zero has no sign. "D" on a
// floating value, or a precision above 999, falls back to the general format.
class NumberFormat {
 public:
  static std::string General(double value, const Culture& culture);
  static std::string General(float value, const Culture& culture);
  static std::string Fixed(double value, int decimals, const Culture& culture);
  static std::string Fixed(float value, int decimals, const Culture& culture);
  static std::string Integer(int64_t value, int minDigits, const Culture& culture);

  static std::string Format(double value, std::string_view format, const Culture& culture);
  static std::string Format(float value, std::string_view format, const Culture& culture);
  static std::string Format(int64_t value, std::string_view format, const Culture& culture);
  static std::string Format(uint64_t value, std::string_view format, const Culture& culture);
};

}  // namespace redline
