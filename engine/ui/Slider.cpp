/*
 * Presses and drags become a fraction of the element's screen width, then a value in the range,
 * which SetValue clamps and announces only if it differs from the stored one.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "ui/ScreenRect.h"

namespace redline {

float Slider::Clamped(float v) const {
  // The bounds may come in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::SetValue(float v) {
  const float c = Clamped(v);
  if (c == value) return;
  value = c;
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamped(v); }

void Slider::SetMinValue(float v) {
  minValue = v;
  SetValue(value);
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  // Clamps the current value again: with a minimum of 0 and a value of 8, a new maximum of 5
  // stores 5 and fires the event.
  SetValue(value);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::FollowPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const ScreenRect* rect = GetComponent<ScreenRect>();
  if (!rect) return;
  const auto c = rect->ScreenCorners();
  const float left = c[0].x, right = c[3].x;
  if (right == left) return;
  SetNormalizedValue((e.position.x - left) / (right - left));
}

}  // namespace redline
