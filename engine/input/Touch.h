#pragma once

#include "core/math/Vector2.h"
#include "input/TouchPhase.h"

namespace redline {

// One finger during one frame: screen pixels, origin bottom left, y up; delta since the last frame.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 delta;
};

}  // namespace redline
