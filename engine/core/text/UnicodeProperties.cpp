/*
 * Classifies code points. ASCII is settled by direct comparison; for digits, letters and word
 * characters the rest goes to a binary search in a generated range table, while white space is a
 * short fixed list.
 */
#include "core/text/UnicodeProperties.h"

#include <algorithm>
#include <iterator>

#include "core/text/UnicodeRanges.h"

namespace redline {

bool UnicodeProperties::IsWhiteSpace(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool UnicodeProperties::IsDecimalDigit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  // InRanges tests only the last range starting at or before c, so the tables must be sorted by
  // first and must not overlap.
  return unicode::InRanges(unicode::kDecimalDigitRanges, c);
}

bool UnicodeProperties::IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return unicode::InRanges(unicode::kLetterRanges, c);
}

bool UnicodeProperties::IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return unicode::InRanges(unicode::kWordRanges, c);
}

}  // namespace redline
