#pragma once

namespace redline {

// A rotation quaternion as it travels on the wire (identity by default).
struct NetQuaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  bool operator==(const NetQuaternion&) const = default;
};

}  // namespace redline
