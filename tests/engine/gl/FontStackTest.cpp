// The font stack sets every text the game writes: Latin with Turkish letters, the month names
// of hi-IN, and the emoji of its role texts, each character in a face that has it.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "render/gl/FontAtlas.h"
#include "render/gl/TextPainter.h"

namespace redline::testing {
namespace {

using FontStack = WindowFixture;

TEST_F(FontStack, ShapesTheShippedCulturesAndEmojiWithoutAMissingGlyph) {
  FontAtlas font(window->Gl(), REDLINE_FONT_DIR);
  struct Case {
    const char* text;
    bool beyondLatin;  // set (at least in part) by a fallback face
  };
  const Case cases[] = {
      {"Ağustos İstanbul ışık şöyle", false},
      {"जनवरी फ़रवरी मार्च अक्तूबर", true},
      {"You are the Racer 🚗", true},
      {"You are the Police 🚓", true},
      {"💰 ✅ ❌", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto glyphs = font.Shape(TextPainter::DecodeUtf8(c.text), 32, FontAtlas::Style::Regular);
    ASSERT_FALSE(glyphs.empty());
    bool fallback = false;
    float width = 0.0f;  // marks and conjunct parts may take none of their own
    for (const FontAtlas::Shaped& g : glyphs) {
      EXPECT_FALSE(g.missing) << "U+" << std::hex << g.codePoint;
      width += g.advance;
      fallback |= g.face != 0;
    }
    EXPECT_GT(width, 10.0f * static_cast<float>(glyphs.size()) / 2);
    EXPECT_EQ(fallback, c.beyondLatin);
  }
  // Devanagari is shaped, not laid out letter by letter: the conjunct of "मार्च" takes fewer
  // glyphs than it has characters.
  const auto march = TextPainter::DecodeUtf8("मार्च");
  EXPECT_LT(font.Shape(march, 32, FontAtlas::Style::Regular).size(), march.size());
  // A character no face has is shaped as missing, for the painter's box.
  const auto unknown = font.Shape({0x10FFFD}, 32, FontAtlas::Style::Bold);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_TRUE(unknown[0].missing);
}

}  // namespace
}  // namespace redline::testing
