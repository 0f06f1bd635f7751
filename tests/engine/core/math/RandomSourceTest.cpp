#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "core/math/RandomSource.h"

namespace redline {
namespace {

TEST(RandomSource, SameSeedSameSequence) {
  RandomSource a(42);
  RandomSource b(42);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(a.Value(), b.Value());
    ASSERT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.RangeInclusive(-3, 3), b.RangeInclusive(-3, 3));
  }
}

TEST(RandomSource, DifferentSeedsDiffer) {
  RandomSource a(1);
  RandomSource b(2);
  RandomSource c(std::uint64_t{1} << 32);  // the high half of the seed counts too
  int sameAB = 0, sameAC = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.NextUInt32();
    sameAB += x == b.NextUInt32();
    sameAC += x == c.NextUInt32();
  }
  EXPECT_LT(sameAB, 3);
  EXPECT_LT(sameAC, 3);
}

TEST(RandomSource, TheSequenceOfASeedIsFixed) {
  // std::mt19937 seeded through std::seed_seq{low, high} is specified by the standard, so
  // these first outputs are the same on every platform and library.
  RandomSource r(1);
  std::mt19937 reference;
  std::seed_seq seq{1u, 0u};
  reference.seed(seq);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.NextUInt32(), reference());
}

TEST(RandomSource, ReseedRestarts) {
  RandomSource r(9);
  const float first = r.Value();
  r.Value();
  r.Reseed(9);
  EXPECT_EQ(r.Value(), first);
}

TEST(RandomSource, DrawsStayInTheirRanges) {
  RandomSource r(3);
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = r.Range(1.0f, 3.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 3.0f);
    const float g = r.Range(3.0f, 1.0f);
    ASSERT_GE(g, 1.0f);
    ASSERT_LE(g, 3.0f);
    const int n = r.Range(1000, 9999);
    ASSERT_GE(n, 1000);
    ASSERT_LE(n, 9998);
    const int k = r.RangeInclusive(1, 6);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 6);
  }
}

TEST(RandomSource, IntegerDrawsCoverTheirRangeEvenly) {
  RandomSource r(5);
  std::map<int, int> exclusive, inclusive;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    ++exclusive[r.Range(0, 6)];
    ++inclusive[r.RangeInclusive(0, 5)];
  }
  EXPECT_EQ(exclusive.size(), 6u);
  EXPECT_EQ(exclusive.begin()->first, 0);
  EXPECT_EQ(exclusive.rbegin()->first, 5);  // the upper bound 6 never comes
  EXPECT_EQ(inclusive.size(), 6u);
  EXPECT_EQ(inclusive.rbegin()->first, 5);  // the upper bound 5 does
  for (const auto& [value, count] : exclusive) EXPECT_NEAR(count, draws / 6, draws / 60) << value;
  for (const auto& [value, count] : inclusive) EXPECT_NEAR(count, draws / 6, draws / 60) << value;
}

TEST(RandomSource, ValueIsUniform) {
  RandomSource r(8);
  int buckets[10] = {};
  double sum = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    const float v = r.Value();
    sum += v;
    ++buckets[v >= 1.0f ? 9 : static_cast<int>(v * 10)];
  }
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
  for (int b : buckets) EXPECT_NEAR(b, draws / 10, draws / 100);
}

TEST(RandomSource, DegenerateAndReversedIntegerRanges) {
  RandomSource r(4);
  EXPECT_EQ(r.Range(7, 7), 7);
  EXPECT_EQ(r.RangeInclusive(7, 7), 7);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(10, 5);  // 6 .. 10: a still included, b still excluded
    ASSERT_GE(v, 6);
    ASSERT_LE(v, 10);
    const int w = r.RangeInclusive(10, 5);
    ASSERT_GE(w, 5);
    ASSERT_LE(w, 10);
  }
  // The widest ranges do not overflow.
  for (int i = 0; i < 100; ++i) {
    const int full = r.RangeInclusive(INT_MIN, INT_MAX);
    (void)full;
    const int wide = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomSource, InjectedValuesAreConsumedFirst) {
  RandomSource r(1);
  r.InjectValues({0.0f, 1.0f, 0.25f});
  EXPECT_EQ(r.InjectedValuesLeft(), 3u);
  EXPECT_EQ(r.Value(), 0.0f);
  EXPECT_EQ(r.Value(), 1.0f);
  EXPECT_EQ(r.Value(), 0.25f);
  EXPECT_EQ(r.InjectedValuesLeft(), 0u);
  // Then the generator, untouched by the injected draws.
  RandomSource fresh(1);
  EXPECT_EQ(r.Value(), fresh.Value());
}

TEST(RandomSource, FloatRangeIncludesBothEnds) {
  struct Case {
    float a, b, unit, expected;
  };
  const Case cases[] = {
      {1.0f, 3.0f, 0.0f, 1.0f},       {1.0f, 3.0f, 1.0f, 3.0f},       {1.0f, 3.0f, 0.5f, 2.0f},
      {0.1f, 0.7f, 1.0f, 0.7f},       {0.1f, 0.7f, 0.0f, 0.1f},       {3.0f, 1.0f, 1.0f, 1.0f},
      {-2.5f, 7.25f, 1.0f, 7.25f},    {5.0f, 5.0f, 0.7f, 5.0f},
      {0.0f, 1.0f, 2.0f, 1.0f},       // injected units are clamped to [0, 1]
      {0.0f, 1.0f, -1.0f, 0.0f},
  };
  RandomSource r(1);
  for (const Case& c : cases) {
    r.InjectValue(c.unit);
    EXPECT_EQ(r.Range(c.a, c.b), c.expected) << c.a << ".." << c.b << " at " << c.unit;
  }
  // The spike's wait: delayMin to delayMax, both ends included.
  r.InjectValues({0.0f, 1.0f});
  EXPECT_EQ(r.Range(1.0f, 3.0f), 1.0f);
  EXPECT_EQ(r.Range(1.0f, 3.0f), 3.0f);
}

TEST(RandomSource, InjectedIntsAreResultsClampedIntoTheRange) {
  RandomSource r(1);
  // "Room_" + 1000 .. 9998: the bound 9999 is excluded.
  r.InjectInts({1000, 9998, 9999, 50000, -3});
  EXPECT_EQ(r.Range(1000, 9999), 1000);
  EXPECT_EQ(r.Range(1000, 9999), 9998);
  EXPECT_EQ(r.Range(1000, 9999), 9998);  // clamped below the excluded bound
  EXPECT_EQ(r.RangeInclusive(1, 6), 6);
  EXPECT_EQ(r.RangeInclusive(1, 6), 1);
  EXPECT_EQ(r.InjectedIntsLeft(), 0u);
  // A one-value range still takes its injected int, so sequences stay aligned.
  r.InjectInts({5, 2});
  EXPECT_EQ(r.Range(0, 1), 0);
  EXPECT_EQ(r.Range(0, 3), 2);
  // Reversed: (b, a].
  r.InjectInts({5, 100});
  EXPECT_EQ(r.Range(10, 5), 6);
  EXPECT_EQ(r.Range(10, 5), 10);
}

TEST(RandomSource, QueuesAreSeparateAndFallBackWhenEmpty) {
  RandomSource r(77);
  RandomSource twin(77);
  r.InjectInt(3);
  r.InjectValue(0.5f);
  EXPECT_EQ(r.Value(), 0.5f);      // the int waits for an integer draw
  EXPECT_EQ(r.Range(0, 10), 3);
  EXPECT_EQ(r.Range(0, 10), twin.Range(0, 10));  // ran out: the generator, as if nothing was injected
  EXPECT_EQ(r.Value(), twin.Value());
  r.InjectValues({0.1f, 0.2f});
  r.InjectInts({1});
  r.ClearInjected();
  EXPECT_EQ(r.InjectedValuesLeft(), 0u);
  EXPECT_EQ(r.InjectedIntsLeft(), 0u);
  EXPECT_EQ(r.Value(), twin.Value());
  // NaN injected counts as 0; Reseed keeps the queues.
  r.InjectValue(NAN);
  r.Reseed(5);
  EXPECT_EQ(r.InjectedValuesLeft(), 1u);
  EXPECT_EQ(r.Value(), 0.0f);
}

}  // namespace
}  // namespace redline
