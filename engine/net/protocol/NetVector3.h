#pragma once

namespace redline {

// A 3D vector as it travels on the wire. The net library stands below the engine core,
// so it carries its own plain value type; the engine converts at its boundary.
struct NetVector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  bool operator==(const NetVector3&) const = default;
};

}  // namespace redline
