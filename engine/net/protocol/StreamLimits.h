#pragma once

#include "net/protocol/Value.h"

namespace redline {

// What a stream may carry: finite numbers within the physics world's extent. A value that is
// finite but huge still turns a copy's interpolated pose into NaN, so the server refuses such
// a stream and a receiver drops it.
struct StreamLimits {
  // Metres from the origin, and metres (or metres a second) for any other float.
  static constexpr float MaxMagnitude = 100000.0f;

  // Every float inside (vector and quaternion parts, arrays and maps included) finite and at
  // most MaxMagnitude in size. Integers are counts and ids, not poses, and are not bounded.
  static bool Within(const ValueArray& values);
};

}  // namespace redline
