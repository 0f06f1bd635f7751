/*
 * Defines the two standard axes and smooths key states into an axis value. Each update derives a
 * target from the keys, then moves the stored value toward it, by gravity when the target is zero
 * and by sensitivity otherwise.
 */
#include "input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace redline {
namespace {
float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target once it is within reach prevents overshoot and jitter around it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

AxisSettings AxisSettings::Horizontal() {
  AxisSettings s;
  s.name = "Horizontal";
  s.negative = KeyCode::LeftArrow;
  s.positive = KeyCode::RightArrow;
  s.altNegative = KeyCode::A;
  s.altPositive = KeyCode::D;
  return s;
}

AxisSettings AxisSettings::Vertical() {
  AxisSettings s;
  s.name = "Vertical";
  s.negative = KeyCode::DownArrow;
  s.positive = KeyCode::UpArrow;
  s.altNegative = KeyCode::S;
  s.altPositive = KeyCode::W;
  return s;
}

void InputAxis::Update(bool negativeHeld, bool positiveHeld, float dt) {
  raw_ = (positiveHeld ? 1.0f : 0.0f) - (negativeHeld ? 1.0f : 0.0f);
  // A negative step would push the value away from its target.
  dt = std::max(0.0f, dt);
  // Opposite keys held together cancel out, so the value falls back as if neither were held.
  if (raw_ == 0.0f) {
    value_ = MoveTowards(value_, 0.0f, settings_.gravity * dt);
    return;
  }
  // Reversing with snap starts from zero instead of gliding through it.
  if (settings_.snap && value_ * raw_ < 0.0f) value_ = 0.0f;
  // With sensitivity 3 and dt 0.1 the step is 0.3, so a value of 0.6 with only the negative key
  // held becomes -0.3 with snap and 0.3 without.
  value_ = MoveTowards(value_, raw_, settings_.sensitivity * dt);
}

// The dead zone affects only the reading; value_ keeps small steps, so slow movement still builds
// up.
float InputAxis::Value() const { return std::fabs(value_) < settings_.deadZone ? 0.0f : value_; }

}  // namespace redline
