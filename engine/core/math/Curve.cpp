/*
 * Stores keyframes in time order and interpolates between neighbours. The constructor and SetKeys
 * sort, and AddKey inserts at the right place, so Evaluate can binary-search for the span around a
 * time. Both searches depend on that order.
 */
#include "core/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace redline {
namespace {
bool EarlierTime(const Curve::Keyframe& a, const Curve::Keyframe& b) { return a.time < b.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at one time would divide by zero, so the slope falls back to 0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

Curve Curve::Constant(float t0, float t1, float v) { return Curve({Keyframe(t0, v), Keyframe(t1, v)}); }

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({Keyframe(t0, v0), Keyframe(t1, v1)}); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), EarlierTime);
  keys_ = std::move(keys);
}

int Curve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

void Curve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (!(time > first.time)) return first.value;  // NaN too
  if (time >= last.time) return last.value;
  // first.time < time < last.time: the span [k0, k1) holding time, with k0.time < k1.time.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  // upper_bound passes over keys that share a time, so k0 is the last of them and dt below is
  // above zero.
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. For EaseInOut(0,
  // 0, 2, 10) at 0.5, s is 0.25, h01 is 0.15625 and the result is 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace redline
