/*
 * Turns raw 32-bit generator outputs into uniform floats and integers, with queued test values
 * taken first. Float draws go through Value and integer draws through Between; each checks its own
 * queue, then falls back to Below for an unbiased number under a bound. The draws share one
 * engine, so their order decides what each one gets.
 */
#include "core/math/RandomSource.h"

namespace redline {

RandomSource::RandomSource(std::uint64_t seed) { Reseed(seed); }

void RandomSource::Reseed(std::uint64_t seed) {
  // seed_seq keeps 32 bits of each element, so the seed goes in as two halves; passed whole it
  // would lose the upper one.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  engine_.seed(sequence);
}

std::uint64_t RandomSource::Below(std::uint64_t n) {
  if (n >= (std::uint64_t{1} << 32)) return NextUInt32();
  const auto bound = static_cast<std::uint32_t>(n);
  std::uint64_t product = std::uint64_t{NextUInt32()} * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    // 2^32 mod bound, the number of low words to reject so that results are equally likely: for
    // bound 3 it is 1, so only low == 0 is drawn again.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
    while (low < threshold) {
      product = std::uint64_t{NextUInt32()} * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return product >> 32;
}

float RandomSource::Value() {
  if (!values_.empty()) {
    const float u = values_.front();
    values_.pop_front();
    return u;
  }
  constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
  // The extra step makes 1.0 reachable, and every k up to 2^24 is exact in a float.
  return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float RandomSource::Range(float a, float b) {
  const float u = Value();
  const float r = a * (1.0f - u) + b * u;
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  // Rounding may step a hair outside the ends; keep inside.
  if (r < lo) return lo;
  if (r > hi) return hi;
  return r;
}

int RandomSource::Between(std::int64_t lo, std::int64_t hi) {
  if (!ints_.empty()) {
    std::int64_t v = ints_.front();
    ints_.pop_front();
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return static_cast<int>(v);
  }
  // 64-bit operands keep the widest range from overflowing: INT_MIN to INT_MAX gives 2^32, which
  // Below answers with one raw output.
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;  // 1 .. 2^32
  return static_cast<int>(lo + static_cast<std::int64_t>(Below(span)));
}

int RandomSource::Range(int a, int b) {
  if (a == b) {
    // Nothing to draw, but an injected int is still consumed so sequences stay aligned.
    return Between(a, a);
  }
  // Range(0, 5) draws from 0..4, and Range(5, 0) from 1..5.
  if (a < b) return Between(a, std::int64_t{b} - 1);
  return Between(std::int64_t{b} + 1, a);
}

int RandomSource::RangeInclusive(int a, int b) { return a <= b ? Between(a, b) : Between(b, a); }

void RandomSource::InjectValue(float unit) {
  // Written as a negation so that NaN, which fails the comparison, becomes 0 too.
  if (!(unit >= 0.0f)) unit = 0.0f;
  if (unit > 1.0f) unit = 1.0f;
  values_.push_back(unit);
}

void RandomSource::InjectValues(std::initializer_list<float> units) {
  for (float u : units) InjectValue(u);
}

void RandomSource::InjectInt(int value) { ints_.push_back(value); }

void RandomSource::InjectInts(std::initializer_list<int> values) {
  for (int v : values) InjectInt(v);
}

void RandomSource::ClearInjected() {
  values_.clear();
  ints_.clear();
}

}  // namespace redline
