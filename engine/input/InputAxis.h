#pragma once

#include <utility>

#include "input/AxisSettings.h"

namespace redline {

// One named axis: a value in [-1, 1] that moves towards what its keys ask for each frame.
class InputAxis {
 public:
  explicit InputAxis(AxisSettings settings) : settings_(std::move(settings)) {}

  const AxisSettings& Settings() const { return settings_; }
  // Advances by one frame of dt seconds with the given key states.
  void Update(bool negativeHeld, bool positiveHeld, float dt);
  // The smoothed value, zero inside the dead zone.
  float Value() const;
  // -1, 0 or 1 straight from the keys of the last update.
  float RawValue() const { return raw_; }

 private:
  AxisSettings settings_;
  float value_ = 0.0f;
  float raw_ = 0.0f;
};

}  // namespace redline
