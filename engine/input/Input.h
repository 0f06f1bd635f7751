#pragma once

#include <string_view>

#include "core/math/Vector2.h"
#include "input/KeyCode.h"
#include "input/Touch.h"

namespace redline {

// The current device's input, for game code.
struct Input {
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int TouchCount();
  // The i-th touch of this frame; throws PlatformError when out of range.
  static Touch GetTouch(int index);
  static Vector2 MousePosition();
  static bool HasTouchScreen();
};

}  // namespace redline
