/*
 * Pins the component values of a float colour and its 8-bit counterpart through constants,
 * arithmetic, interpolation, conversion between the two and hex text. Exact equality serves where
 * a result passes through or rounds to whole bytes, and a small tolerance where interpolation or a
 * division by 255 can round. Each test builds its own values, so no order of tests is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "core/math/Color.h"
#include "core/math/Color32.h"

namespace redline {
namespace {

using test::ColorNear;

TEST(Color, ConstructorsAndConstants) {
  EXPECT_EQ(Color(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
  EXPECT_EQ(Color::White(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(Color::Black(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(Color::Red(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Color::Green(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(Color::Blue(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(Color::Yellow(), (Color{1, 0.92156863f, 0.015686275f, 1}));  // the status light's default
  EXPECT_EQ(Color::Cyan(), (Color{0, 1, 1, 1}));
  EXPECT_EQ(Color::Magenta(), (Color{1, 0, 1, 1}));
  EXPECT_EQ(Color::Gray(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::Grey(), Color::Gray());
  EXPECT_EQ(Color::Clear(), (Color{0, 0, 0, 0}));
}

TEST(Color, WithAlphaChangesOnlyAlpha) {
  const Color c{0.1f, 0.2f, 0.3f, 0.9f};
  EXPECT_EQ(c.WithAlpha(0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_EQ(c.WithAlpha(0.0f).r, c.r);
}

TEST(Color, ArithmeticAndEquality) {
  const Color a{0.5f, 0.25f, 1.0f, 1.0f};
  EXPECT_EQ(a * 2.0f, (Color{1.0f, 0.5f, 2.0f, 2.0f}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a * Color(0.5f, 1, 0, 1), (Color{0.25f, 0.25f, 0, 1}));
  // Evaluated left to right: doubling and then subtracting powers of two loses no bits, so exact
  // equality holds.
  EXPECT_EQ(a + a - a, a);
  EXPECT_EQ(a / 2.0f, (Color{0.25f, 0.125f, 0.5f, 0.5f}));
  EXPECT_NE(a, a.WithAlpha(0.99f));
  EXPECT_EQ(a.ToVector4(), (Vector4{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(Color::FromVector4(a.ToVector4()), a);
}

TEST(Color, LerpClampsItsFactor) {
  const Color from = Color::Black();
  // Alpha falls from 1 to 0 while red, green and blue rise, so skipping alpha would show.
  // Unclamped at 2, alpha is 1 + 2 * (0 - 1) = -1.
  const Color to = Color::White().WithAlpha(0.0f);
  EXPECT_TRUE(ColorNear(Color::Lerp(from, to, 0.5f), {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
  EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
  // A NaN factor counts as 0 and gives the start colour.
  EXPECT_EQ(Color::Lerp(from, to, NAN), from);
  EXPECT_TRUE(ColorNear(Color::LerpUnclamped(from, to, 2.0f), {2, 2, 2, -1}));
}

TEST(Color32, ConversionRoundsHalfToEvenAndClamps) {
  EXPECT_EQ(Color32::FromColor({1, 0, 0.5f, 1}), (Color32{255, 0, 128, 255}));  // 127.5 -> 128 (even)
  // NaN becomes 0 instead of reaching an integer conversion, and 0.2 * 255 = 51.
  EXPECT_EQ(Color32::FromColor({2, -1, NAN, 0.2f}), (Color32{255, 0, 0, 51}));
  EXPECT_EQ(Color32::FromColor(Color::Yellow()), (Color32{255, 235, 4, 255}));
  EXPECT_TRUE(ColorNear(Color32(255, 0, 51, 255).ToColor(), {1, 0, 0.2f, 1}));
  EXPECT_EQ(Color32(1, 2, 3).a, 255);
}

TEST(Color32, Hex) {
  struct Case {
    const char* text;
    bool ok;
    Color32 value;
  };
  // The short forms double each digit: f becomes ff = 255, c becomes cc = 204 and 8 becomes 88 =
  // 136. Without alpha digits, alpha is 255.
  const Case cases[] = {
      {"#00ffcc", true, {0, 255, 204, 255}},  // the chat's name colour
      {"#00FFCC", true, {0, 255, 204, 255}},
      {"#00ffcc80", true, {0, 255, 204, 128}},
      {"#0fc", true, {0, 255, 204, 255}},
      {"#0fc8", true, {0, 255, 204, 136}},
      {"00ffcc", false, {}},
      {"#00ffc", false, {}},
      {"#00ffcg", false, {}},
      {"#", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = Color32::ParseHex(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
    // Rejected rows hold a default value that is not compared, and an empty result must not be
    // dereferenced.
    if (parsed && c.ok) {
      EXPECT_EQ(*parsed, c.value) << c.text;
    }
  }
  // The output has no leading '#', which ParseHex demands, so a round trip has to add it.
  EXPECT_EQ(Color32(0, 255, 204, 128).ToHexRGB(), "00FFCC");
  EXPECT_EQ(Color32(0, 255, 204, 128).ToHexRGBA(), "00FFCC80");
}

}  // namespace
}  // namespace redline
