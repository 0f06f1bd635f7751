/*
 * Fixes the results of the scalar, vector and angle helpers: clamping, interpolation, stepping to
 * a target, wrapping, tolerant equality and damped smoothing. Several tests walk a table that
 * mixes ordinary inputs with reversed ranges, zero lengths, NaN or infinity. Others feed a result
 * back in as the next input, as a frame loop would, and check bounds at each step. SmoothDamp
 * keeps its state in a velocity variable owned by the caller, so that variable is set again before
 * each independent run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "MathTestUtil.h"
#include "core/math/MathUtil.h"

namespace redline {
namespace {

using test::VectorNear;
namespace M = MathUtil;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathUtil, Clamp) {
  EXPECT_EQ(M::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(M::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(M::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
  // NaN lands on the lower bound instead of passing through, which also keeps it out of later
  // arithmetic.
  EXPECT_EQ(M::Clamp(kNaN, -1.0f, 3.0f), -1.0f);
  EXPECT_EQ(M::Clamp(7, 0, 3), 3);
  EXPECT_EQ(M::Clamp(-7, 0, 3), 0);
  // The type follows the value: integer bounds clamp a float in float.
  EXPECT_EQ(M::Clamp(0.5f, 0, 1), 0.5f);
  // min > max: below min gives min, everything else max.
  EXPECT_EQ(M::Clamp(0.0f, 2.0f, 1.0f), 2.0f);
  EXPECT_EQ(M::Clamp(5.0f, 2.0f, 1.0f), 1.0f);
  // Clamp must stay constexpr: this line is checked while compiling.
  static_assert(M::Clamp(4, 1, 3) == 3);
}

TEST(MathUtil, Clamp01) {
  const float cases[][2] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                            {1.5f, 1.0f},  {kInf, 1.0f}, {-kInf, 0.0f}, {kNaN, 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(M::Clamp01(c[0]), c[1]) << c[0];
}

TEST(MathUtil, LerpClampsItsFactor) {
  struct Case {
    float a, b, t, expected;
  };
  // The ends may descend: from 10 to 0 at 0.25 gives 10 - 10 * 0.25 = 7.5. A NaN factor gives the
  // start value.
  const Case cases[] = {{0, 10, 0.5f, 5}, {0, 10, -1, 0}, {0, 10, 2, 10},  {10, 0, 0.25f, 7.5f},
                        {-2, 2, 1, 2},    {3, 3, 0.7f, 3}, {0, 10, kNaN, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(M::Lerp(c.a, c.b, c.t), c.expected) << c.t;
  EXPECT_FLOAT_EQ(M::LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(M::LerpUnclamped(0, 10, -0.5f), -5);
  EXPECT_EQ(M::Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
  EXPECT_EQ(M::Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 3.0f), (Vector3{2, 4, 6}));
  // The start is not the zero vector, so returning zero by mistake would be noticed.
  EXPECT_EQ(M::Lerp(Vector3{1, 1, 1}, Vector3{2, 4, 6}, -3.0f), (Vector3{1, 1, 1}));
  EXPECT_EQ(M::LerpUnclamped(Vector3{0, 0, 0}, Vector3{1, 1, 1}, 2.0f), (Vector3{2, 2, 2}));
  EXPECT_EQ(M::Lerp(Vector2{0, 0}, Vector2{2, 4}, 0.5f), (Vector2{1, 2}));
  EXPECT_EQ(M::Lerp(Vector2{0, 0}, Vector2{2, 4}, 9.0f), (Vector2{2, 4}));
}

TEST(MathUtil, InverseLerp) {
  EXPECT_FLOAT_EQ(M::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(M::InverseLerp(10, 20, 5), 0.0f);
  EXPECT_FLOAT_EQ(M::InverseLerp(10, 20, 25), 1.0f);
  // A descending range works too: (12 - 20) / (10 - 20) = 0.8.
  EXPECT_FLOAT_EQ(M::InverseLerp(20, 10, 12), 0.8f);
  // Equal ends would divide 0 by 0; the result is defined as 0.
  EXPECT_EQ(M::InverseLerp(3, 3, 3), 0.0f);
}

TEST(MathUtil, Sign) {
  EXPECT_EQ(M::Sign(3.0f), 1.0f);
  EXPECT_EQ(M::Sign(0.0f), 1.0f);
  // Zero of either sign counts as positive, so Sign does not return 0 and is usable as a factor.
  EXPECT_EQ(M::Sign(-0.0f), 1.0f);
  EXPECT_EQ(M::Sign(-2.0f), -1.0f);
}

TEST(MathUtil, Constants) {
  EXPECT_FLOAT_EQ(180.0f * M::Deg2Rad, M::Pi);
  EXPECT_FLOAT_EQ(M::Pi * M::Rad2Deg, 180.0f);
  EXPECT_TRUE(std::isinf(M::Infinity));
}

TEST(MathUtil, MoveTowardsStepsAtMostDeltaAndLandsOnTheTarget) {
  struct Case {
    float current, target, delta, expected;
  };
  // Exact equality is intended: within one step the target itself is returned, so a caller may
  // compare with == to see that it has arrived.
  const Case cases[] = {
      {0, 10, 3, 3},    {0, -10, 3, -3}, {9, 10, 3, 10},  {0, 3, 3, 3},  // exactly at the step: lands
      {5, 5, 1, 5},     {0, 10, 0, 0},   {0, 10, -2, -2},  // a negative step moves away
  };
  for (const Case& c : cases) EXPECT_EQ(M::MoveTowards(c.current, c.target, c.delta), c.expected) << c.current;
}

TEST(MathUtil, MoveTowardsForVectors) {
  EXPECT_TRUE(VectorNear(M::MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), {3, 0, 0}));
  // The distance is 5, so a step of 2.5 covers half of each component.
  EXPECT_TRUE(VectorNear(M::MoveTowards(Vector3{0, 0, 0}, Vector3{3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  const Vector3 target{3, 4, 0};
  EXPECT_EQ(M::MoveTowards(Vector3{0, 0, 0}, target, 5), target);  // exactly at the step
  EXPECT_EQ(M::MoveTowards(Vector3{2.9f, 4, 0}, target, 1), target);
  // With no distance left there is no direction to normalise, so this must return before dividing
  // by the length.
  EXPECT_EQ(M::MoveTowards(target, target, 0), target);
  EXPECT_EQ(M::MoveTowards(Vector2{0, 0}, Vector2{0, 2}, 5), (Vector2{0, 2}));
  EXPECT_EQ(M::MoveTowards(Vector2{0, 0}, Vector2{0, 2}, 0.5f), (Vector2{0, 0.5f}));
}

TEST(MathUtil, RepeatWrapsIntoTheLength) {
  struct Case {
    float t, length, expected;
  };
  // Negative times wrap upwards, unlike fmod: -1 in length 3 gives 2, not -1. A length that is
  // zero, negative or NaN gives 0.
  const Case cases[] = {{0, 3, 0},    {1, 3, 1},    {3, 3, 0}, {4.5f, 3, 1.5f}, {-1, 3, 2},
                        {-3, 3, 0},   {7, 2.5f, 2}, {5, 0, 0}, {5, -2, 0},      {5, kNaN, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(M::Repeat(c.t, c.length), c.expected) << c.t << " " << c.length;
}

TEST(MathUtil, PingPongRisesAndFalls) {
  struct Case {
    float t, length, expected;
  };
  // A full cycle is twice the length. With length 1.5, time 2.25 is on the way down and gives 3 -
  // 2.25 = 0.75; time 3.75 is 0.75 into the next cycle.
  const Case cases[] = {
      {0, 1.5f, 0},      {0.75f, 1.5f, 0.75f}, {1.5f, 1.5f, 1.5f}, {2.25f, 1.5f, 0.75f}, {3, 1.5f, 0},
      {3.75f, 1.5f, 0.75f}, {-0.5f, 1.5f, 0.5f},
      // Length 0 gives 0, whatever the time.
      {0, 0, 0},         {1, 0, 0},           {123.4f, 0, 0},     {-7, 0, 0},
      // A negative length mirrors.
      {0.5f, -1, -0.5f}, {1.5f, -1, -0.5f},
  };
  for (const Case& c : cases) {
    const float r = M::PingPong(c.t, c.length);
    EXPECT_FLOAT_EQ(r, c.expected) << c.t << " " << c.length;
    EXPECT_FALSE(std::isnan(r));
  }
  // The pulse of the map props: Z from 0.5 to 2 and back every 1.5 s at speed 2.
  EXPECT_FLOAT_EQ(0.5f + M::PingPong(0.75f * 2.0f, 1.5f), 2.0f);
}

TEST(MathUtil, DeltaAngleIsTheShortestSignedDifference) {
  struct Case {
    float current, target, expected;
  };
  // Whole turns are removed first, then the rest is brought into the range above -180 up to and
  // including 180: 10 - 350 = -340 becomes 20, and 181 becomes -179.
  const Case cases[] = {
      {0, 90, 90},    {90, 0, -90},    {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
      {180, 0, 180},  // exactly half a turn gives +180, never -180
      {0, -180, 180}, {0, 540, 180},   {720, 0, 0},    {-30, 30, 60},  {0, 181, -179},
      {45, 45, 0},
  };
  for (const Case& c : cases) {
    const float d = M::DeltaAngle(c.current, c.target);
    EXPECT_FLOAT_EQ(d, c.expected) << c.current << " -> " << c.target;
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(MathUtil, MoveTowardsAngle) {
  struct Case {
    float current, target, step, expected;
  };
  // Results are not wrapped into 0 to 360. From 350 towards 10, a step of 20 gives 370 but a step
  // of 25 gives 10: one direction, two numbers. Code that tests for arrival has to allow for this.
  const Case cases[] = {
      {0, 30, 10, 10},       // a step along the way
      {0, 30, 30, 30},       // exactly at the step: on the target
      {0, 30, 50, 30},       // within the step: the target itself
      {350, 10, 5, 355},     // the short way over 360
      {350, 10, 20, 370},    // exactly at the step over 360: current + difference
      {350, 10, 25, 10},     // within the step: the target itself
      {-20, -30, 10, -30},   // exactly at the step, going down
      {20, -30, 10, 10},
      {10, 10, 0, 10},
      {0, 180, 10, 10},      // half a turn goes the positive way
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(M::MoveTowardsAngle(c.current, c.target, c.step), c.expected)
        << c.current << " -> " << c.target << " by " << c.step;
  }
}

TEST(MathUtil, SwingOfTheMapPropsReachesItsGoalAndFlips) {
  // RotateBackAndForth: the angle read back above 180 is taken minus 360, moved by the step,
  // and the goal flips once New is approximately the goal.
  float current = 0.0f;
  float goal = 30.0f;
  // At about 1 degree a frame, the first goal takes some 30 frames and each later one some 60, so
  // 200 frames leave room for at least two flips.
  int flips = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const float next = M::MoveTowardsAngle(current, goal, 50.0f * 0.02f);
    current = next;
    // Summed steps can end a rounding error away from the goal, so == might miss the arrival and
    // the swing would stick.
    if (M::Approximately(next, goal)) {
      goal = goal > 0 ? -30.0f : 30.0f;
      ++flips;
    }
    // An overshoot past either goal would break these bounds. ASSERT ends the test at the first
    // bad frame.
    ASSERT_LE(current, 30.0f);
    ASSERT_GE(current, -30.0f);
  }
  EXPECT_GE(flips, 2);
}

TEST(MathUtil, LerpAngle) {
  // The short way from 350 to 10 is +20, so half of it gives 360, which is not wrapped to 0.
  EXPECT_FLOAT_EQ(M::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(M::LerpAngle(0, 90, 2), 90);
  // The difference is -20, so a quarter of the way is 10 - 5 = 5.
  EXPECT_FLOAT_EQ(M::LerpAngle(10, 350, 0.25f), 5);
}

TEST(MathUtil, ApproximatelyHasARelativeToleranceOfOneMillionth) {
  struct Case {
    float a, b;
    bool equal;
  };
  // The allowed gap grows with the operands: near 1 it is about 1e-6, near a million about 1.
  // Equal infinities must match although their difference is NaN, and an infinite operand must not
  // stretch the tolerance until a finite number matches. NaN equals nothing, itself included.
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0000005f, true},
      {1.0f, 1.000002f, false},
      {1000000.0f, 1000000.5f, true},   // relative
      {1000000.0f, 1000002.0f, false},
      {30.0f, 30.00002f, true},
      {30.0f, 30.0001f, false},
      {-30.0f, -30.00002f, true},
      {0.0f, 0.0f, true},
      {0.0f, -0.0f, true},
      {0.0f, 1e-8f, true},               // below the absolute floor (FLT_EPSILON)
      {0.0f, std::sin(M::Pi), true},     // rounding noise near zero
      {0.0f, 1e-6f, false},
      {1e-3f, 1.0001e-3f, true},         // the floor, not the relative tolerance, decides here
      {0.5f, 0.5000004f, true},
      {0.5f, 0.500002f, false},
      {kInf, kInf, true},
      {kInf, -kInf, false},
      {kInf, 1e30f, false},
      {kNaN, kNaN, false},
      {kNaN, 0.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(M::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  // The same table with the operands swapped: the result must not depend on which one sets the
  // tolerance.
  for (const Case& c : cases) EXPECT_EQ(M::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
}

TEST(MathUtil, ApproximateVectorEqualityUsesTheSquaredDifference) {
  EXPECT_TRUE(M::Approximately(Vector3{1, 2, 3}, Vector3{1, 2, 3}));
  EXPECT_TRUE(M::Approximately(Vector3{1, 2, 3}, Vector3{1.000009f, 2, 3}));
  // The limit lies near 1e-10 for the sum of squares, which is a distance of about 1e-5. Here the
  // gap of 2e-5 squares to 4e-10.
  EXPECT_FALSE(M::Approximately(Vector3{1, 2, 3}, Vector3{1.00002f, 2, 3}));
  EXPECT_TRUE(M::Approximately(Vector3{0, 0, 0}, Vector3{5e-6f, 5e-6f, 5e-6f}));   // 7.5e-11
  EXPECT_FALSE(M::Approximately(Vector3{0, 0, 0}, Vector3{6e-6f, 6e-6f, 6e-6f}));  // 1.08e-10
  EXPECT_TRUE(M::Approximately(Vector2{0, 0}, Vector2{7e-6f, 7e-6f}));              // 9.8e-11
  EXPECT_FALSE(M::Approximately(Vector2{0, 0}, Vector2{0, 1.1e-5f}));
}

TEST(MathUtil, SmoothDampApproachesWithoutOvershoot) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = value;
  // The loop covers 6 seconds, twenty times the smooth time. The velocity carries over from step
  // to step, and the value may neither pass the target nor move back.
  for (int i = 0; i < 300; ++i) {
    value = M::SmoothDamp(value, 10.0f, velocity, 0.3f, 0.02f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  // About the smooth time to get most of the way.
  velocity = 0.0f;
  value = 0.0f;
  // Fifteen steps of 0.02 make 0.3 seconds, exactly one smooth time; by then more than half of the
  // distance must be covered.
  for (int i = 0; i < 15; ++i) value = M::SmoothDamp(value, 10.0f, velocity, 0.3f, 0.02f);
  EXPECT_GT(value, 5.0f);
  EXPECT_LT(value, 10.0f);
}

TEST(MathUtil, SmoothDampRespectsMaxSpeed) {
  float velocity = 0.0f;
  float value = 0.0f;
  for (int i = 0; i < 10; ++i) {
    const float before = value;
    // The last two arguments are the time step and the maximum speed, so one call moves at most 5
    // * 0.1 = 0.5. The extra 1e-4 allows for rounding.
    value = M::SmoothDamp(value, 100.0f, velocity, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(value - before, 5.0f * 0.1f + 1e-4f);
  }
}

TEST(MathUtil, SmoothDampWithDtZeroDoesNotDivide) {
  float velocity = 3.0f;
  // A zero time step, as in a paused frame, returns the current value and leaves the velocity
  // alone, so motion resumes as before.
  EXPECT_EQ(M::SmoothDamp(2.0f, 10.0f, velocity, 0.3f, 0.0f), 2.0f);
  EXPECT_EQ(velocity, 3.0f);
  velocity = 0.0f;
  const float atTarget = M::SmoothDamp(10.0f, 10.0f, velocity, 0.3f, 0.0f);
  EXPECT_EQ(atTarget, 10.0f);
  // Deriving the velocity from a zero distance over a zero time step would give NaN, and it would
  // spread into each later call.
  EXPECT_FALSE(std::isnan(velocity));
  // At the target with dt > 0: lands, velocity 0.
  velocity = 0.0f;
  EXPECT_EQ(M::SmoothDamp(10.0f, 10.0f, velocity, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // Smooth time 0 is taken as a tiny one (1e-4 s): all but on the target in one step.
  velocity = 0.0f;
  EXPECT_NEAR(M::SmoothDamp(0.0f, 1.0f, velocity, 0.0f, 0.02f), 1.0f, 1e-4f);
  EXPECT_TRUE(std::isfinite(velocity));

  Vector3 v{1, 2, 3};
  EXPECT_EQ(M::SmoothDamp(Vector3{0, 0, 0}, Vector3{5, 5, 5}, v, 0.3f, 0.0f), Vector3::Zero());
  EXPECT_EQ(v, (Vector3{1, 2, 3}));
  v = Vector3::Zero();
  // The vector overload has to handle the same 0 / 0 case when it already stands on its target.
  const Vector3 same = M::SmoothDamp(Vector3{5, 5, 5}, Vector3{5, 5, 5}, v, 0.3f, 0.0f);
  EXPECT_EQ(same, (Vector3{5, 5, 5}));
  EXPECT_FALSE(std::isnan(v.x));
}

TEST(MathUtil, SmoothDampVector) {
  Vector3 velocity;
  Vector3 p{0, 0, 0};
  const Vector3 target{3, -4, 12};
  for (int i = 0; i < 400; ++i) {
    p = M::SmoothDamp(p, target, velocity, 0.25f, 0.02f);
    // The target is sqrt(9 + 16 + 144) = 13 from the start, so leaving that radius would mean an
    // overshoot.
    ASSERT_LE(Vector3::Distance(p, Vector3::Zero()), 13.0f + 1e-4f);
  }
  EXPECT_TRUE(VectorNear(p, target, 1e-3f));
  // Max speed caps the step.
  velocity = Vector3::Zero();
  const Vector3 q = M::SmoothDamp(Vector3{0, 0, 0}, Vector3{100, 0, 0}, velocity, 0.1f, 0.1f, 5.0f);
  EXPECT_LE(q.x, 0.5f + 1e-4f);
}

TEST(MathUtil, SmoothStep) {
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 0), 0);
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 0.5f), 5);
  // The factor is eased as 3t² - 2t³: 0.1875 - 0.03125 = 0.15625, times 10. The third argument is
  // the factor, not a position between the edges as in shader languages.
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 1), 10);
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, -1), 0);
}

}  // namespace
}  // namespace redline
