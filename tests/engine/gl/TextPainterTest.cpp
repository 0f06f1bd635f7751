/*
 * Runs well-formed and malformed byte strings through the UTF-8 decoder and compares the code
 * points.
 */
#include "render/gl/TextPainter.h"

#include <gtest/gtest.h>

namespace redline {
namespace {

TEST(DecodeUtf8Test, DecodesAndReplacesMalformedSequences) {
  // C3 A9 joins the bits 3 and 0x29 into 0xE9. A bad sequence yields one U+FFFD, even the
  // three-byte surrogate.
  const std::pair<std::string, std::vector<std::uint32_t>> cases[] = {
      {"Az", {'A', 'z'}},
      {"\xC3\xA9\xE2\x9C\x85", {0xE9, 0x2705}},
      {"\xF0\x9F\x92\xB0!", {0x1F4B0, '!'}},
      {"\xE2\x9C", {0xFFFD}},               // cut short
      {"\xC0\xAFz", {0xFFFD, 'z'}},        // overlong
      {"a\x80z", {'a', 0xFFFD, 'z'}},       // a stray continuation byte
      {"\xED\xA0\x80", {0xFFFD}},           // a UTF-16 surrogate
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(TextPainter::DecodeUtf8(text), want) << text;
}

}  // namespace
}  // namespace redline
