/*
 * Evaluates a keyframed scalar curve at, between and outside its keys, and edits its key list. A
 * key is built from time, value, in tangent and out tangent, in that order; two neighbouring keys
 * span a cubic Hermite segment, and outside the ends the nearest end value holds. Editing keeps
 * the keys sorted by time with no two at the same time, so indices shift as keys come and go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/Curve.h"

namespace redline {
namespace {

using Key = Curve::Keyframe;

TEST(Curve, EmptyGivesZeroAndOneKeyGivesItsValue) {
  const Curve empty;
  for (float t : {-1.0f, 0.0f, 3.0f}) EXPECT_EQ(empty.Evaluate(t), 0.0f);
  // The tangents are non-zero to show that a lone key ignores them and does not extrapolate.
  const Curve one({Key(2.0f, 7.5f, 3.0f, -4.0f)});
  for (float t : {-100.0f, 0.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.5f) << t;
}

TEST(Curve, LinearAtAndBetweenKeysAndClampedAtTheEnds) {
  const Curve line = Curve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
  struct Case {
    float t, value;
  };
  // The slope is (5 - 1) / 2 = 2, so 0.5 gives 1 + 0.5 * 2 = 2. NaN gives the first key's value.
  const Case cases[] = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}, {1.5f, 4.0f}, {2.0f, 5.0f},
                        {-1.0f, 1.0f}, {3.0f, 5.0f}, {NAN, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(line.Evaluate(c.t), c.value, 1e-5f) << c.t;
}

TEST(Curve, FlatTangentsEaseInAndOut) {
  const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
  EXPECT_EQ(ease.Evaluate(0.0f), 0.0f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);  // smoothstep
  EXPECT_EQ(ease.Evaluate(1.0f), 10.0f);
  const Curve flat = Curve::Constant(0.0f, 1.0f, 4.0f);
  EXPECT_EQ(flat.Evaluate(0.3f), 4.0f);
}

TEST(Curve, HermiteWithTangents) {
  // Between (0, 0) out tangent 2 and (2, 1) in tangent -1: dt = 2, s = t / 2,
  // h = h10 * 2 * 2 + h01 * 1 + h11 * 2 * (-1).
  const Curve c({Key(0.0f, 0.0f, 0.0f, 2.0f), Key(2.0f, 1.0f, -1.0f, 0.0f)});
  for (float t : {0.25f, 0.5f, 1.0f, 1.5f, 1.9f}) {
    const float s = t / 2.0f;
    const float h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s;
    const float h11 = s * s * s - s * s;
    // The start value is 0, so its h00 term drops out. At t = 1, s is 0.5 and the sum is 0.125 * 4
    // + 0.5 + 0.125 * 2 = 1.25.
    EXPECT_NEAR(c.Evaluate(t), h10 * 4.0f + h01 - h11 * 2.0f, 1e-5f) << t;
  }
  // The slope at the start is the out tangent.
  EXPECT_NEAR((c.Evaluate(1e-3f) - c.Evaluate(0.0f)) / 1e-3f, 2.0f, 1e-2f);
}

TEST(Curve, SeveralKeysPickTheirSpan) {
  const Curve c({Key(0, 0), Key(1, 10), Key(3, -2)});
  EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
  EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
  // Keys without tangents are flat, so the middle of a span is the mean of its ends: (10 - 2) / 2
  // = 4.
  EXPECT_NEAR(c.Evaluate(2.0f), 4.0f, 1e-5f);
  EXPECT_EQ(c.Evaluate(3.0f), -2.0f);
  EXPECT_EQ(c.Evaluate(4.0f), -2.0f);
}

TEST(Curve, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  // Fed into the Hermite sum, an infinite tangent would give infinity or NaN; here the left value
  // holds until the next key's time.
  const Curve step({Key(0, 1, 0, inf), Key(1, 5, 0, 0)});
  EXPECT_EQ(step.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Curve, KeysStaySorted) {
  Curve c({Key(2, 20), Key(0, 0)});
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  // AddKey returns the index at which the key was inserted, here between the keys at 0 and 2.
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);  // a key at that time exists
  EXPECT_EQ(c.AddKey(5, 50), 3);
  EXPECT_EQ(c.Length(), 4);
  EXPECT_EQ(c.Evaluate(1.0f), 10.0f);
  c.RemoveKey(1);
  // An index past the end is ignored, so only the key at time 1 goes.
  c.RemoveKey(7);
  EXPECT_EQ(c.Length(), 3);
  EXPECT_NEAR(c.Evaluate(1.0f), 10.0f, 1e-5f);  // flat tangents ease from 0 to 20 over 0..2
  c.SetKeys({});
  EXPECT_EQ(c.Evaluate(1.0f), 0.0f);
}

TEST(Curve, SunIntensityOverTheDay) {
  // Sampled at timeOfDay / 24.
  const Curve intensity({Key(0, 0), Key(0.5f, 1.2f), Key(1, 0)});
  EXPECT_NEAR(intensity.Evaluate(12.0f / 24.0f), 1.2f, 1e-6f);
  EXPECT_NEAR(intensity.Evaluate(6.0f / 24.0f), 0.6f, 1e-5f);
  EXPECT_EQ(intensity.Evaluate(0.0f), 0.0f);
}

}  // namespace
}  // namespace redline
