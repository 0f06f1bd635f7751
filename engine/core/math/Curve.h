#pragma once

#include <vector>

namespace redline {

// A float over time from keyframes (the engine's animation curve): between two keys a cubic
// Hermite spline through their values with the first key's out tangent and the second key's
// in tangent (slopes in value per unit of time); outside the keys the end values hold
// (clamped ends). An empty curve gives 0; a single key gives its value everywhere. An
// infinite tangent on either side of a span makes the span a step: it keeps the first key's
// value up to the second key. Tangents are unweighted.
class Curve {
 public:
  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr bool operator==(const Keyframe&) const = default;
  };

  Curve() = default;
  // Keys are sorted by time (keys at the same time keep their given order).
  explicit Curve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1 (flat tangents).
  static Curve Constant(float t0, float t1, float v);
  // An ease from (t0, v0) to (t1, v1) with flat tangents at both ends.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  // Inserts the key in time order and returns its index; -1 (and nothing added) when a key
  // at the same time exists already.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Removes the key at the index; an index out of range does nothing.
  void RemoveKey(int index);
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

  // The value at `time` (NaN counts as before the first key).
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace redline
