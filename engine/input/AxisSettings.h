#pragma once

#include <string>

#include "input/KeyCode.h"

namespace redline {

// How a named axis follows its keys. Sensitivity and gravity are units per second towards the
// keys' target and back to zero; snap jumps to zero when the opposite key is pressed; values
// whose size is below the dead zone read as zero.
struct AxisSettings {
  std::string name;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float sensitivity = 3.0f;
  float gravity = 3.0f;
  float deadZone = 0.001f;
  bool snap = true;

  // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W).
  static AxisSettings Horizontal();
  static AxisSettings Vertical();
};

}  // namespace redline
