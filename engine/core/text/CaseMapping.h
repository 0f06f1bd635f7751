#pragma once

#include <string>
#include <string_view>

#include "core/text/Culture.h"

namespace redline {

// Upper- and lower-casing of UTF-8 text.
class CaseMapping {
 public:
  // Culture-free: only ASCII a-z and A-Z change, so the result never depends on the device.
  static std::string ToUpperAscii(std::string_view text);
  static std::string FoldCaseAscii(std::string_view text);  // to lower case
  static bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

  // Simple (one-to-one) Unicode upper-casing in the culture's rules: under Turkish casing
  // "i" becomes "İ" (U+0130); elsewhere it becomes "I". Characters whose upper case is more than
  // one character (such as "ß") stay as they are.
  static std::string ToUpper(std::string_view text, const Culture& culture);
  static char32_t ToUpper(char32_t c, const Culture& culture);
};

}  // namespace redline
