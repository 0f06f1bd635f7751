#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "core/math/Gradient.h"

namespace redline {
namespace {

using test::ColorNear;

// Red at 0, green at 0.5, blue at 1; alpha 1 at 0.2 and 0 at 0.6.
Gradient ThreeColours(Gradient::Mode mode) {
  return Gradient({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}},
                  {{1.0f, 0.2f}, {0.0f, 0.6f}}, mode);
}

TEST(Gradient, DefaultIsOpaqueWhite) {
  const Gradient g;
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 5.0f}) EXPECT_EQ(g.Evaluate(t), Color::White()) << t;
  EXPECT_EQ(g.GetMode(), Gradient::Mode::Blend);
}

TEST(Gradient, BlendAtAndBetweenKeysAndOutsideTheEnds) {
  const Gradient g = ThreeColours(Gradient::Mode::Blend);
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},          // on the first colour key; before the first alpha key
      {0.25f, {0.5f, 0.5f, 0, 0.875f}},  // halfway red to green; alpha 1 - 0.05/0.4
      {0.5f, {0, 1, 0, 0.25f}},      // on the green key; alpha between 1 at 0.2 and 0 at 0.6
      {0.75f, {0, 0.5f, 0.5f, 0}},   // after the last alpha key
      {1.0f, {0, 0, 1, 0}},
      {-3.0f, {1, 0, 0, 1}},         // time clamped to 0
      {7.0f, {0, 0, 1, 0}},          // time clamped to 1
      {NAN, {1, 0, 0, 1}},
      {0.4f, {0.2f, 0.8f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ColorNear(g.Evaluate(c.t), c.expected, 1e-5f)) << c.t;
  }
}

TEST(Gradient, FixedHoldsEachKeyUpToItsTime) {
  const Gradient g = ThreeColours(Gradient::Mode::Fixed);
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},   {0.1f, {0, 1, 0, 1}},  {0.2f, {0, 1, 0, 1}},  {0.3f, {0, 1, 0, 0}},
      {0.5f, {0, 1, 0, 0}},   {0.50001f, {0, 0, 1, 0}}, {1.0f, {0, 0, 1, 0}}, {2.0f, {0, 0, 1, 0}},
      {-1.0f, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.expected) << c.t;
}

TEST(Gradient, KeysAreSortedAndClampedAndMayBeMissing) {
  Gradient g({{Color::Blue(), 1.5f}, {Color::Red(), -0.5f}}, {});
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  EXPECT_EQ(g.ColorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.ColorKeys()[0].color, Color::Red());
  EXPECT_EQ(g.ColorKeys()[1].time, 1.0f);
  EXPECT_TRUE(ColorNear(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}));  // no alpha keys: opaque
  g.SetKeys({}, {{0.25f, 0.3f}});
  EXPECT_EQ(g.Evaluate(0.9f), (Color{1, 1, 1, 0.25f}));  // no colour keys: white
  g.SetMode(Gradient::Mode::Fixed);
  EXPECT_EQ(g.GetMode(), Gradient::Mode::Fixed);
  // A single key holds everywhere, in both modes.
  const Gradient one({{Color::Green(), 0.3f}}, {{0.5f, 0.7f}});
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_EQ(one.Evaluate(t), (Color{0, 1, 0, 0.5f})) << t;
}

TEST(Gradient, KeysAtTheSameTimeMakeAStep) {
  const Gradient g({{Color::Red(), 0.0f}, {Color::Red(), 0.5f}, {Color::Blue(), 0.5f}, {Color::Blue(), 1.0f}}, {});
  EXPECT_EQ(g.Evaluate(0.25f), Color::Red());
  EXPECT_EQ(g.Evaluate(0.5f), Color::Red());
  EXPECT_EQ(g.Evaluate(0.75f), Color::Blue());
}

TEST(Gradient, SunColourOverTheDay) {
  // Sampled at timeOfDay / 24, as the day-night cycle does.
  const Gradient sun({{Color::Black(), 0.0f}, {Color::White(), 0.5f}, {Color::Black(), 1.0f}}, {});
  EXPECT_EQ(sun.Evaluate(12.0f / 24.0f), Color::White());
  EXPECT_TRUE(ColorNear(sun.Evaluate(6.0f / 24.0f), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(sun.Evaluate(0.0f), Color::Black());
}

}  // namespace
}  // namespace redline
