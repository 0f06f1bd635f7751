#pragma once

namespace redline {

// Character classes of Unicode code points, from the tables in UnicodeTables.inc (generated;
// see tools/make_unicode_tables.py for the Unicode version).
class UnicodeProperties {
 public:
  // The White_Space property: tab to carriage return, space, U+0085, U+00A0, U+1680,
  // U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
  static bool IsWhiteSpace(char32_t c);
  // General category Nd: the ten digits of every script (ASCII, Arabic-Indic, Devanagari,
  // full-width, ...), not other numerals such as superscripts or Roman numerals.
  static bool IsDecimalDigit(char32_t c);
  // General category L (all letters of all scripts).
  static bool IsLetter(char32_t c);
  // A character that belongs to a word: a letter, a combining mark (so "é" written with a
  // combining accent, or Devanagari vowel signs, stay inside a word), a decimal digit, or
  // connector punctuation such as '_'.
  static bool IsWordCharacter(char32_t c);
};

}  // namespace redline
