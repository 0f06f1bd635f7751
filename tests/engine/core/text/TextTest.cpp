/*
 * Checks the text helpers on UTF-8 strings: trimming, splitting and word boundaries, decoding and
 * UTF-16 lengths, case mapping, and character classes. Positions and sizes are in bytes, except
 * for Utf16Length, so a character outside ASCII moves later offsets by two to four. Several rows
 * contain malformed UTF-8, which the helpers must get through without failing. The word boundary
 * results depend on the same letter, mark and digit classes that the UnicodeProperties tests check
 * on single code points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestCultures.h"
#include "core/text/CaseMapping.h"
#include "core/text/TextUtil.h"
#include "core/text/UnicodeProperties.h"
#include "core/text/Utf8.h"

namespace redline {
namespace {

using test::CultureNamed;

// Spaces outside ASCII take several bytes, so Trim has to decode whole characters. The no-break
// space is C2 A0 in UTF-8, and either byte alone must stay. White space between other characters
// is kept.
TEST(TextUtil, TrimRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  const Case cases[] = {
      {"  hello \t\r\n", "hello"},
      {"\u00A0hi\u00A0", "hi"},
      {"\u3000\u3000\u65E5\u672C\u3000", "\u65E5\u672C"},
      {"\u2028\u2029\u202F\u205F\u1680\u2000\u200A\u0085x y\u000B\u000C", "x y"},
      {" a \u00A0 b ", "a \u00A0 b"},
      {"\u200Bzero-width\u200B", "\u200Bzero-width\u200B"},  // not White_Space
      {"\uFEFFbom", "\uFEFFbom"},
      {"   ", ""},
      {"", ""},
      {"\xA0x\xC2", "\xA0x\xC2"},  // stray bytes are not spaces
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextUtil::Trim(c.text), c.trimmed) << c.text;
  }
  EXPECT_EQ(TextUtil::TrimStart(" \u3000a "), "a ");
  EXPECT_EQ(TextUtil::TrimEnd(" a\u3000 "), " a");
}

// Code points above U+FFFF need two UTF-16 units. The family emoji is three of those plus two
// joiners of one unit each, 3 * 2 + 2 = 8. A cut-off sequence counts one unit per byte, not one
// for the whole.
TEST(Utf8, Utf16LengthCountsSurrogatePairsAsTwo) {
  struct Case {
    const char* text;
    size_t units;
  };
  const Case cases[] = {
      {"", 0},
      {"Racer", 5},
      {"caf\u00E9", 4},
      {"\u20AC5", 2},
      {"\U0001F697", 2},
      {"Racer \U0001F697", 8},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 8},  // a family: three emoji, two joiners
      {"\u274C No", 4},
      {"\xFF\xC0\xAF", 3},  // each malformed byte is one replacement character
      {"\xED\xA0\x80", 3},  // an encoded surrogate is malformed too
      {"\xF0\x9F\x9A", 3},  // truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Utf16Length(c.text), c.units) << c.text;
  }
}

// The points take 1, 2, 3, 4 and 4 bytes, up to the last valid code point. Decode moves pos past
// the character it read and DecodeBefore moves it back, so the one variable runs to 14 and returns
// to 0. The backward loop relies on the forward one having stopped at the end.
TEST(Utf8, DecodesAndEncodesEveryLength) {
  std::string text;
  const char32_t points[] = {U'A', U'\u00E9', U'\u20AC', U'\U0001F697', U'\U0010FFFF'};
  for (char32_t cp : points) Utf8::Append(text, cp);
  EXPECT_EQ(text, "A\u00E9\u20AC\U0001F697\U0010FFFF");
  size_t pos = 0;
  for (char32_t cp : points) EXPECT_EQ(Utf8::Decode(text, pos), cp);
  EXPECT_EQ(pos, text.size());
  for (auto it = std::rbegin(points); it != std::rend(points); ++it) EXPECT_EQ(Utf8::DecodeBefore(text, pos), *it);
  EXPECT_EQ(pos, 0u);
}

TEST(CaseMapping, TurkishUpperCasingDiffersFromTheCultureFreeForm) {
  const Culture& tr = CultureNamed("tr-TR");
  const Culture& us = CultureNamed("en-US");
  EXPECT_EQ(CaseMapping::ToUpperAscii("in"), "IN");
  EXPECT_EQ(CaseMapping::ToUpper("in", tr), "\u0130N");
  EXPECT_EQ(CaseMapping::ToUpper("in", us), "IN");
  EXPECT_EQ(CaseMapping::ToUpper("\u0131", tr), "I");  // dotless i
  EXPECT_EQ(CaseMapping::ToUpper("\u0131\u015F\u0131k", tr), "I\u015EIK");

  EXPECT_EQ(CaseMapping::ToUpper("stra\u00DFe caf\u00E9 \u03B1\u03C9 \u0436", us),
            "STRA\u00DFE CAF\u00C9 \u0391\u03A9 \u0416");
  // A malformed byte and an emoji are copied through unchanged while the letters between them are
  // still mapped.
  EXPECT_EQ(CaseMapping::ToUpper("\xFFok\U0001F697", us), "\xFFOK\U0001F697");
  EXPECT_EQ(CaseMapping::ToUpperAscii("caf\u00E9 \u0131"), "CAF\u00E9 \u0131");
  EXPECT_EQ(CaseMapping::FoldCaseAscii("\u00C0BC Istanbul"), "\u00C0bc istanbul");
  EXPECT_TRUE(CaseMapping::EqualsIgnoringAsciiCase("BadWord", "bADwORD"));
  EXPECT_FALSE(CaseMapping::EqualsIgnoringAsciiCase("bad", "bad!"));
}

// The characters / and : sit directly before 0 and after 9, and U+0660 - 1 sits directly before
// the Arabic digits, so they catch ranges that are one too wide. Superscripts, fractions, Roman
// and circled numerals have numeric values but are not decimal digits.
TEST(UnicodeProperties, DecimalDigitsOfManyScriptsButNoOtherNumerals) {
  const char32_t digits[] = {U'0', U'9', U'\u0663', U'\u06F5', U'\u0966', U'\u096F',
                             U'\u0E52', U'\uFF17', U'\U0001D7D8', U'\U0001E950'};
  for (char32_t c : digits) EXPECT_TRUE(UnicodeProperties::IsDecimalDigit(c)) << static_cast<uint32_t>(c);
  const char32_t others[] = {U'a', U'/', U':', U'\u00B2', U'\u00BD', U'\u216B', U'\u2460', U'\u0660' - 1};
  for (char32_t c : others) EXPECT_FALSE(UnicodeProperties::IsDecimalDigit(c)) << static_cast<uint32_t>(c);
}

// U+00D7, the multiplication sign, lies in the middle of the accented Latin letters, so a simple
// range test would wrongly accept it. The last checks show that IsLetter is narrower: digits and
// combining marks belong to words but are not letters.
TEST(UnicodeProperties, WordCharactersAreLettersMarksDigitsAndConnectors) {
  const char32_t word[] = {U'a', U'Z', U'5', U'_', U'\u00E9', U'\u0131', U'\u0416', U'\u05D0',
                           U'\u0915', U'\u093F', U'\u0301', U'\u65E5', U'\uAC00', U'\u203F', U'\uFF3F'};
  for (char32_t c : word) EXPECT_TRUE(UnicodeProperties::IsWordCharacter(c)) << static_cast<uint32_t>(c);
  const char32_t other[] = {U' ', U'-', U'@', U'#', U'$', U'%', U'*', U'.', U'\u00A0', U'\u00D7',
                            U'\u3001', U'\U0001F697', U'\u200D'};
  for (char32_t c : other) EXPECT_FALSE(UnicodeProperties::IsWordCharacter(c)) << static_cast<uint32_t>(c);
  EXPECT_TRUE(UnicodeProperties::IsLetter(U'\u00E9'));
  EXPECT_FALSE(UnicodeProperties::IsLetter(U'5'));
  EXPECT_FALSE(UnicodeProperties::IsLetter(U'\u0301'));
}

// Every byte offset of `text` at which IsWordBoundary holds.
std::vector<size_t> Boundaries(std::string_view text) {
  std::vector<size_t> out;
  // The end of the text is an offset too, since a word can finish there, so the loop includes
  // text.size().
  for (size_t i = 0; i <= text.size(); ++i) {
    if (TextUtil::IsWordBoundary(text, i)) out.push_back(i);
  }
  return out;
}

TEST(TextUtil, WordBoundariesFollowUnicodeWordCharacters) {
  EXPECT_EQ(Boundaries("bad!"), (std::vector<size_t>{0, 3}));
  EXPECT_EQ(Boundaries("a badge"), (std::vector<size_t>{0, 1, 2, 7}));
  EXPECT_EQ(Boundaries("bad_2x"), (std::vector<size_t>{0, 6}));
  EXPECT_EQ(Boundaries("b@d"), (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(Boundaries("caf\u00E9s"), (std::vector<size_t>{0, 6}));       // é is a letter
  EXPECT_EQ(Boundaries("cafe\u0301s"), (std::vector<size_t>{0, 7}));      // so is a combining accent
  EXPECT_EQ(Boundaries("\u0915\u093F\u0924"), (std::vector<size_t>{0, 9}));  // Devanagari with a vowel sign
  EXPECT_EQ(Boundaries("bad\U0001F697"), (std::vector<size_t>{0, 3}));
  EXPECT_EQ(Boundaries(""), (std::vector<size_t>{}));
  // An offset past the end gives false rather than an error.
  EXPECT_FALSE(TextUtil::IsWordBoundary("ab", 3));
}

// A separator at the end adds an empty last piece, and empty text is one empty piece unless
// empties are removed, which leaves none. An empty separator returns the whole text as one piece.
TEST(TextUtil, SplitKeepsEmptyPiecesUnlessAskedAndJoinUndoesIt) {
  struct Case {
    const char* text;
    const char* separator;
    bool removeEmpty;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"CarA:46000,5|CarB:1", "|", false, {"CarA:46000,5", "CarB:1"}},
      {"a,,b,", ",", false, {"a", "", "b", ""}},
      {"a,,b,", ",", true, {"a", "b"}},
      {"", ",", false, {""}},
      {"", ",", true, {}},
      {"a::b", "::", false, {"a", "b"}},
      {"abc", "", false, {"abc"}},
      {"x\u00A0y", "\u00A0", false, {"x", "y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextUtil::Split(c.text, c.separator, c.removeEmpty), c.parts) << c.text;
    // Joining can restore the text only while the empty pieces are there: "a,,b," without them
    // would come back as "a,b".
    if (!c.removeEmpty && *c.separator != '\0') {
      EXPECT_EQ(TextUtil::Join(c.parts, c.separator), c.text);
    }
  }
}

}  // namespace
}  // namespace redline
