/*
 * Pins the rotation conventions of a quaternion type and its behaviour at the awkward inputs:
 * gimbal lock, zero vectors, parallel or opposite directions and nearly equal rotations. The first
 * tests fix the sign of each axis and the Euler order, and later ones use Euler and AngleAxis as
 * their reference, so a failure there is best looked at first. Rotations are mostly compared by
 * the angle between them, because q and -q turn vectors alike. Exact equality is kept for cases
 * that must return an input or the identity unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MathTestUtil.h"
#include "core/math/MathUtil.h"
#include "core/math/Quaternion.h"

namespace redline {
namespace {

using test::SameRotation;
using test::VectorNear;

// DESIGN 3: standard formulas on +X right, +Y up, +Z forward.
TEST(Quaternion, SignRuleOfTheAxes) {
  struct Case {
    Vector3 axis;
    Vector3 from;
    Vector3 to;
  };
  const Case cases[] = {
      {Vector3::Up(), Vector3::Forward(), Vector3::Right()},    // Y: +Z towards +X (a right turn)
      {Vector3::Up(), Vector3::Right(), Vector3::Back()},
      {Vector3::Right(), Vector3::Up(), Vector3::Forward()},    // X: +Y towards +Z
      {Vector3::Right(), Vector3::Forward(), Vector3::Down()},  // X: +Z towards -Y (nose down)
      {Vector3::Forward(), Vector3::Right(), Vector3::Up()},    // Z: +X towards +Y (counter-clockwise)
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VectorNear(Quaternion::AngleAxis(90.0f, c.axis) * c.from, c.to)) << c.axis << " " << c.from;
  }
  EXPECT_TRUE(VectorNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
  // Yaw turns forward towards +X, so the direction is (sin 30, 0, cos 30), about (0.5, 0, 0.866).
  EXPECT_TRUE(VectorNear(Quaternion::Euler(0, 30, 0) * Vector3::Forward(),
                         {std::sin(30 * MathUtil::Deg2Rad), 0.0f, std::cos(30 * MathUtil::Deg2Rad)}));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y. All three
  // turn about fixed world axes.
  const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(50, Vector3::Forward());
  EXPECT_TRUE(SameRotation(q, composed));
  const Vector3 v{0.3f, -0.2f, 0.9f};
  // The brackets rotate the vector three times without multiplying quaternions, so this checks the
  // product as well as the order.
  const Vector3 stepwise =
      Quaternion::AngleAxis(40, Vector3::Up()) *
      (Quaternion::AngleAxis(30, Vector3::Right()) * (Quaternion::AngleAxis(50, Vector3::Forward()) * v));
  EXPECT_TRUE(VectorNear(q * v, stepwise));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // Negative angles come back plus 360 and whole turns are dropped: -90 gives 270 and 450 gives
  // 90. A pitch of 120 becomes 180 - 120 = 60, with half a turn added to both Y and Z.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, 0, -10}, {0, 0, 350}},
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{-45, -135, -170}, {315, 225, 190}},
      // X beyond 90 reads back as the equivalent with X in [-90, 90].
      {{120, 0, 0}, {60, 180, 180}},
      {{0, 180, 0}, {0, 180, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    // The comparison does not wrap, so 359.9999 read back for 0 would fail. The tolerance is wider
    // than the default because floats near 360 are about 3e-5 apart.
    EXPECT_TRUE(VectorNear(e, c.out, 2e-4f)) << "Euler" << c.in;
    EXPECT_GE(e.x, 0.0f);
    EXPECT_LT(e.x, 360.0f);
    EXPECT_GE(e.y, 0.0f);
    EXPECT_LT(e.y, 360.0f);
    EXPECT_GE(e.z, 0.0f);
    EXPECT_LT(e.z, 360.0f);
  }
}

TEST(Quaternion, EulerAnglesNeverReadBack360OrMinusZero) {
  // Tiny negative angles wrap to just below 360 or to 0, never to 360 itself.
  for (float tiny : {-1e-6f, -1e-5f, -1e-4f}) {
    // Simply adding 360 to -1e-6 rounds to exactly 360 in float, which is outside the promised
    // range.
    const Vector3 e = Quaternion::Euler(tiny, tiny, tiny).EulerAngles();
    EXPECT_LT(e.x, 360.0f);
    EXPECT_LT(e.y, 360.0f);
    EXPECT_LT(e.z, 360.0f);
    // -0.0 compares equal to 0, so only the sign bit can reveal it.
    EXPECT_FALSE(std::signbit(e.x));
    EXPECT_FALSE(std::signbit(e.y));
    EXPECT_FALSE(std::signbit(e.z));
  }
}

TEST(Quaternion, EulerRoundTripsIncludingNearGimbalLock) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  // The values crowd around 90 and -90, where Y and Z turn about nearly the same axis and small
  // errors grow most.
  const float pitches[] = {0.0f,   30.0f,   -60.0f,   89.0f,     89.9f,  89.99f, 89.999f, 90.0f,
                           90.01f, 90.1f,   -89.9f,   -89.999f,  -90.0f, -90.1f, 135.0f,  179.0f};
  for (float pitch : pitches) {
    for (int i = 0; i < 500; ++i) {
      const Quaternion q = Quaternion::Euler(pitch, angle(gen), angle(gen));
      const Vector3 e = q.EulerAngles();
      // The angles themselves may differ from those given, as several triples describe one
      // rotation near the lock; only the rotation has to survive.
      ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f)) << "pitch " << pitch << " read back " << e;
    }
  }
  for (int i = 0; i < 5000; ++i) {
    const Quaternion q = Quaternion::Euler(angle(gen), angle(gen), angle(gen));
    ASSERT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-3f));
  }
}

TEST(Quaternion, EulerAnglesInTheNormalRangeComeBackAsGiven) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> pitch(-89.0f, 89.0f);
  // Staying a degree away from 0 and 360 keeps rounding from moving a result across the wrap,
  // which the componentwise check would report as a large error.
  std::uniform_real_distribution<float> angle(1.0f, 359.0f);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 in{pitch(gen), angle(gen), angle(gen)};
    const Vector3 e = Quaternion::Euler(in).EulerAngles();
    // Only the pitch can be negative here, so only X needs the 360 added: -30 is expected as 330.
    const Vector3 expected{in.x < 0 ? in.x + 360.0f : in.x, in.y, in.z};
    ASSERT_TRUE(VectorNear(e, expected, 0.01f)) << in;
  }
}

TEST(Quaternion, GimbalLockPutsTheFreeTurnIntoY) {
  // Looking straight down (X 90): Y and Z turn about the same axis; their sum goes into Y.
  const Vector3 down = Quaternion::Euler(90, 30, 20).EulerAngles();
  // At X = 90 only the difference of Y and Z shows in the rotation, so 30 and 20 come back as 10
  // and 0. The original pair cannot be recovered.
  EXPECT_NEAR(down.x, 90.0f, 1e-3f);
  EXPECT_NEAR(down.y, 10.0f, 1e-3f);  // y - z at X = +90
  EXPECT_EQ(down.z, 0.0f);
  // At X = -90 the two turns add up instead: 30 + 20 = 50. The pitch reads as 270 because results
  // lie in 0 to 360.
  const Vector3 up = Quaternion::Euler(-90, 30, 20).EulerAngles();
  EXPECT_NEAR(up.x, 270.0f, 1e-3f);
  EXPECT_NEAR(up.y, 50.0f, 1e-3f);  // y + z at X = -90
  EXPECT_EQ(up.z, 0.0f);
  // The day-night cycle's sun at noon: (90, 170, 0).
  const Vector3 noon = Quaternion::Euler(90, 170, 0).EulerAngles();
  // With Z already 0 nothing has to be folded into Y, so the angles survive the lock.
  EXPECT_TRUE(VectorNear(noon, {90, 170, 0}, 1e-3f));
}

TEST(Quaternion, AngleAxisOfAZeroAxisIsIdentity) {
  // A zero axis cannot be normalised, so any angle about it gives the identity instead of NaN.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
  // The axis need not have unit length.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(10, 70, -25);
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(VectorNear(q.Inverse() * (q * v), v));
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity()));
}

TEST(Quaternion, LookRotationTurnsForwardAlongTheDirection) {
  // None of these is parallel to world up, though the last comes close; the parallel case follows
  // another path and has its own test.
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 0.5f, 1}, {0.01f, -1, 0}};
  for (const Vector3& d : directions) {
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(VectorNear(q * Vector3::Forward(), d.Normalized())) << d;
    // Right stays horizontal and up leans towards world up.
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f) << d;
    // Together with the level right vector this excludes an upside-down result, which would also
    // point forward correctly.
    EXPECT_GE((q * Vector3::Up()).y, 0.0f) << d;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0, 180, 0)));
  // Looking down is a positive pitch, in line with the sign rule for X.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
}

TEST(Quaternion, LookRotationWithAnotherUp) {
  const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
  EXPECT_TRUE(VectorNear(q * Vector3::Forward(), Vector3::Forward()));
  EXPECT_TRUE(VectorNear(q * Vector3::Up(), Vector3::Right()));
  // Up not orthogonal to forward is made orthogonal.
  const Quaternion tilted = Quaternion::LookRotation(Vector3::Forward(), {0, 1, 1});
  // Taking the part along forward out of (0, 1, 1) leaves (0, 1, 0), so forward stays exact and up
  // gives way.
  EXPECT_TRUE(VectorNear(tilted * Vector3::Up(), Vector3::Up()));
}

TEST(Quaternion, LookRotationOfAZeroVectorIsIdentity) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Lengths this small count as zero, since normalising them would turn noise into a direction.
  EXPECT_EQ(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::Identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero(), Vector3::Right()), Quaternion::Identity());
}

TEST(Quaternion, LookRotationParallelToUpIsTheShortestArcFromForward) {
  // Straight up: a quarter turn about X, nose up (-90 about X).
  const Quaternion up = Quaternion::LookRotation(Vector3::Up());
  EXPECT_TRUE(SameRotation(up, Quaternion::AngleAxis(-90, Vector3::Right())));
  EXPECT_TRUE(VectorNear(up * Vector3::Forward(), Vector3::Up()));
  // Straight down: +90 about X.
  const Quaternion down = Quaternion::LookRotation({0, -3, 0});
  EXPECT_TRUE(SameRotation(down, Quaternion::AngleAxis(90, Vector3::Right())));
  EXPECT_TRUE(VectorNear(down * Vector3::Forward(), Vector3::Down()));
  // Parallel to a custom up, and a zero up.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right(), Vector3::Left()),
                           Quaternion::AngleAxis(90, Vector3::Up())));
  // A zero up vector gives no roll to aim for, so it is treated like a parallel one.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()),
                           Quaternion::AngleAxis(90, Vector3::Up())));
  // Forward and up have no cross product when parallel; normalising that zero vector would leave
  // NaN in the result.
  for (float c : {up.x, up.y, up.z, up.w, down.x, down.w}) EXPECT_TRUE(std::isfinite(c));
}

TEST(Quaternion, FromToRotation) {
  // The pairs include equal and opposite directions and vectors of different lengths, since only
  // direction matters.
  const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}},
                              {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-2, 0, 0}},
                              {{0, 1, 0}, {0, -1, 0}}, {{1, 1, 0}, {-1, -1, 0}}};
  for (const auto& p : pairs) {
    const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(VectorNear(q * p[0].Normalized(), p[1].Normalized())) << p[0] << " -> " << p[1];
    // The turn must be no larger than the angle between the vectors. A correct mapping with extra
    // twist about the target would pass the check above but fail this one.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Identity()), Vector3::Angle(p[0], p[1]), 1e-3f);
  }
  // Opposite horizontal directions turn about Y; opposite vertical ones about X.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()),
                           Quaternion::AngleAxis(180, Vector3::Up())));
  // Opposite vectors have no unique turning axis, so the choice is fixed to keep results
  // repeatable.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()),
                           Quaternion::AngleAxis(180, Vector3::Right())));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, SlerpFollowsTheArcWithAClampedFactor) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  struct Case {
    float t;
    float yaw;
  };
  // The angle grows evenly with the factor: 0.25 * 90 = 22.5. Factors outside 0 to 1 stop at the
  // ends, and NaN counts as 0.
  const Case cases[] = {{0.0f, 0.0f}, {0.25f, 22.5f}, {0.5f, 45.0f}, {1.0f, 90.0f},
                        {-1.0f, 0.0f}, {2.0f, 90.0f}, {NAN, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(0, c.yaw, 0))) << c.t;
  }
  // At the ends the input comes back bit for bit, so callers can test for completion with ==.
  EXPECT_EQ(Quaternion::Slerp(a, b, -0.5f), a);
  EXPECT_EQ(Quaternion::Slerp(a, b, 1.5f), b);
  EXPECT_EQ(Quaternion::Slerp(a, b, 1.0f), b);
  // Unclamped goes on along the arc.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));
}

TEST(Quaternion, SlerpTakesTheShorterWay) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 350, 0);  // 20 degrees the short way
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
  // Negating all four components keeps the rotation but flips the sign of the dot product with a.
  // Interpolation has to flip one input when that product is negative, or it would go the long way
  // round; the midpoint of 10 and -10 must be 0 for both forms of b.
  const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Identity()));
}

TEST(Quaternion, SlerpOfNearlyEqualRotationsStaysFinite) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  // Slerp weights divide by the sine of the angle between the inputs, which is almost 0 here and
  // exactly 0 for equal inputs below.
  const Quaternion b = Quaternion::Euler(0, 10.0001f, 0);
  const Quaternion s = Quaternion::Slerp(a, b, 0.5f);
  EXPECT_TRUE(SameRotation(s, a, 1e-3f));
  EXPECT_TRUE(std::isfinite(s.w));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.3f), a));
}

TEST(Quaternion, LerpIsNormalisedAndClamped) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 3.0f}) {
    const Quaternion q = Quaternion::Lerp(a, b, t);
    // A plain blend cuts across the arc and gets too short: halfway between rotations 90 degrees
    // apart its length is cos 22.5, about 0.924. Normalising restores 1.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f) << t;
  }
  EXPECT_EQ(Quaternion::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Quaternion::Lerp(a, b, 3.0f), b);
  // At the middle, symmetry makes this agree with Slerp; elsewhere inside the range the angles
  // differ slightly.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Unclamped nlerp goes past the end (not along the arc at a constant speed, but beyond b).
  EXPECT_GT(Quaternion::Angle(Quaternion::LerpUnclamped(a, b, 1.5f), a), 90.0f);
}

TEST(Quaternion, AngleBetweenRotations) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(5, 6, 7), Quaternion::Euler(5, 6, 7)), 0.0f);
  // Taking the arc cosine of the dot product would fail here: at 0.01 degrees it differs from 1 by
  // about 4e-9, which float rounds away, giving 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsAndLands) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  // Once the step covers the whole angle, the target itself is returned, so == detects arrival.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 90), to);
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
  // The remaining angle is 0, so a step divided by it must not be formed.
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(Quaternion, ToAngleAxis) {
  float degrees = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, {0, 2, 0}).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 70.0f, 1e-4f);
  EXPECT_TRUE(VectorNear(axis, Vector3::Up()));
  Quaternion::AngleAxis(-70, Vector3::Up()).ToAngleAxis(degrees, axis);
  // The angle is reported as positive, so -70 about up reads back as 70 about down.
  EXPECT_NEAR(degrees, 70.0f, 1e-4f);
  EXPECT_TRUE(VectorNear(axis, Vector3::Down()));
  Quaternion::Identity().ToAngleAxis(degrees, axis);
  EXPECT_EQ(degrees, 0.0f);
  // The identity has no axis of its own; a fixed unit vector is returned so that callers can use
  // it without a check.
  EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, NormalizedOfZeroIsIdentity) {
  // A zero quaternion cannot be scaled to unit length, so it falls back to the identity.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
  const Quaternion n = Quaternion(0, 0, 0, 2).Normalized();
  EXPECT_EQ(n, Quaternion::Identity());
}

TEST(Quaternion, ApproximatelyMeansTheSameRotation) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The negated quaternion is the same rotation, so a componentwise test would wrongly tell them
  // apart.
  EXPECT_TRUE(MathUtil::Approximately(q, Quaternion(-q.x, -q.y, -q.z, -q.w)));
  // The tolerance is coarse enough to accept 0.01 degrees but not the full degree below.
  EXPECT_TRUE(MathUtil::Approximately(q, Quaternion::Euler(10, 20, 30.01f)));
  EXPECT_FALSE(MathUtil::Approximately(q, Quaternion::Euler(10, 20, 31)));
}

}  // namespace
}  // namespace redline
