/*
 * Walks a Value to tell whether each float it holds is a finite number, descending into arrays and
 * maps by recursion and stopping at the first bad one.
 */
#include "net/protocol/Value.h"

#include <cmath>

namespace redline {

bool Value::IsFinite() const {
  switch (GetType()) {
    case Type::Float32:
      return std::isfinite(AsFloat32());
    case Type::Float64:
      return std::isfinite(AsFloat64());
    case Type::Vector3: {
      NetVector3 v = AsVector3();
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    case Type::Quaternion: {
      NetQuaternion q = AsQuaternion();
      return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    case Type::Array:
      for (const Value& v : AsArray()) {
        if (!v.IsFinite()) return false;
      }
      return true;
    case Type::Map:
      for (const auto& [key, v] : AsMap()) {
        if (!v.IsFinite()) return false;
      }
      return true;
    // Null, bool, integers and strings hold no float, so they pass; empty arrays and maps pass
    // too, as their loops never run.
    default:
      return true;
  }
}

}  // namespace redline
