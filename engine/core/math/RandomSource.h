#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace redline {

// A device's random numbers (each Device owns one; there is no process-wide generator).
//
// Generator: std::mt19937 (32-bit Mersenne Twister, fully specified by the standard), seeded
// through std::seed_seq with the low and high 32 bits of the 64-bit seed, so a seed gives
// the same sequence on every platform and standard library. The draws below use only its
// raw 32-bit outputs (no std:: distributions, whose results differ between libraries);
// integers come out unbiased by rejection (Lemire's multiply-and-shift).
//
// Injected sequences, for tests: InjectValues pushes unit values in [0, 1] that the float
// draws consume first (Value returns one as it is, Range(float, float) maps it like a drawn
// one); InjectInts pushes results that the integer draws consume first, each clamped into
// the call's range (every integer draw takes one, also when its range holds a single value).
// The two queues are separate, first in first out. When a queue runs out,
// the draws fall back to the generator; consuming an injected value does not advance the
// generator.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1);

  // Restarts the generator from a seed; the injected queues stay as they are.
  void Reseed(std::uint64_t seed);

  // Uniform in [0, 1], both ends included: k / 2^24 for k uniform in 0 .. 2^24.
  float Value();
  // Uniform between a and b, both ends included (either order): a * (1 - u) + b * u for u
  // from Value(), so u = 0 gives a and u = 1 gives b exactly.
  float Range(float a, float b);
  // Uniform integer from a up to but not including b. a == b gives a; with a > b the range
  // is b + 1 .. a (a still included, b still excluded).
  int Range(int a, int b);
  // Uniform integer from min(a, b) to max(a, b), both ends included.
  int RangeInclusive(int a, int b);

  // Raw 32-bit generator output (ignores the injected queues).
  std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(engine_()); }

  // Test sequences (see above). Unit values are clamped to [0, 1]; NaN counts as 0.
  void InjectValue(float unit);
  void InjectValues(std::initializer_list<float> units);
  void InjectInt(int value);
  void InjectInts(std::initializer_list<int> values);
  std::size_t InjectedValuesLeft() const { return values_.size(); }
  std::size_t InjectedIntsLeft() const { return ints_.size(); }
  void ClearInjected();

 private:
  // Uniform in [0, n) for 1 <= n <= 2^32.
  std::uint64_t Below(std::uint64_t n);
  // Uniform in [lo, hi] (lo <= hi), or the next injected int clamped into it.
  int Between(std::int64_t lo, std::int64_t hi);

  std::mt19937 engine_;
  std::deque<float> values_;
  std::deque<int> ints_;
};

}  // namespace redline
