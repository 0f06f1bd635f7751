/*
 * Samples a colour over time from two independent key lists, one for red, green and blue and one
 * for alpha. SetKeys clamps and sorts both lists, which the binary search in Sample relies on;
 * Evaluate clamps the time, samples each list in the same mode and joins the results.
 */
#include "core/math/Gradient.h"

#include <algorithm>
#include <utility>

namespace redline {
namespace {
float Clamp01(float t) {
  if (!(t >= 0.0f)) return 0.0f;
  return t > 1.0f ? 1.0f : t;
}

struct Rgb {
  float r, g, b;
};

Rgb ValueOf(const Gradient::ColorKey& k) { return {k.color.r, k.color.g, k.color.b}; }
float ValueOf(const Gradient::AlphaKey& k) { return k.alpha; }

Rgb Mix(const Rgb& a, const Rgb& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}
float Mix(float a, float b, float f) { return a + (b - a) * f; }

// keys sorted by time, not empty; t in [0, 1].
template <class Key>
auto Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode) {
  // The first key at or after t.
  const auto next = std::lower_bound(keys.begin(), keys.end(), t,
                                     [](const Key& k, float time) { return k.time < time; });
  if (next == keys.end()) return ValueOf(keys.back());
  // Fixed mode takes the key at or after t: with keys at 0.25 and 0.75, t = 0.5 gives the value at
  // 0.75.
  if (next == keys.begin() || mode == Gradient::Mode::Fixed || next->time == t) return ValueOf(*next);
  const Key& prev = *(next - 1);
  const float span = next->time - prev.time;
  // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
  const float f = span > 0.0f ? (t - prev.time) / span : 1.0f;
  return Mix(ValueOf(prev), ValueOf(*next), f);
}

template <class Key>
void Prepare(std::vector<Key>& keys) {
  // Clamping comes before sorting: keys at 1.5 and 1.2 both become 1 and keep their given order.
  for (Key& k : keys) k.time = Clamp01(k.time);
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode) : mode_(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  Prepare(colorKeys);
  Prepare(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  const float t = Clamp01(time);
  // An empty list counts as white, or as full alpha below, because Sample needs at least one key.
  const Rgb rgb = colorKeys_.empty() ? Rgb{1.0f, 1.0f, 1.0f} : Sample(colorKeys_, t, mode_);
  const float alpha = alphaKeys_.empty() ? 1.0f : Sample(alphaKeys_, t, mode_);
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace redline
