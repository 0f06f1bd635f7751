/*
 * Walks a stream's values depth-first and stops at the first float that fails one
 * finite-and-bounded test. The array check and the file-local value check call each other, so the
 * recursion goes as deep as the values are nested.
 */
#include "net/protocol/StreamLimits.h"

#include <algorithm>
#include <cmath>

namespace redline {
namespace {

// The bound is inclusive and tests the size, so -100000.0 passes and 100000.5 fails.
bool Small(double v) { return std::isfinite(v) && std::fabs(v) <= StreamLimits::MaxMagnitude; }

bool Within(const Value& value) {
  switch (value.GetType()) {
    case Value::Type::Float32:
      return Small(value.AsFloat32());
    case Value::Type::Float64:
      return Small(value.AsFloat64());
    case Value::Type::Vector3: {
      NetVector3 v = value.AsVector3();
      return Small(v.x) && Small(v.y) && Small(v.z);
    }
    case Value::Type::Quaternion: {
      NetQuaternion q = value.AsQuaternion();
      return Small(q.x) && Small(q.y) && Small(q.z) && Small(q.w);
    }
    case Value::Type::Array:
      return StreamLimits::Within(value.AsArray());
    case Value::Type::Map:
      return std::all_of(value.AsMap().begin(), value.AsMap().end(),
                         [](const auto& entry) { return Within(entry.second); });
    default:
      return true;
  }
}

}  // namespace

bool StreamLimits::Within(const ValueArray& values) {
  // Inside the member a plain Within would find only the member itself; the qualified name reaches
  // the per-value check above.
  return std::all_of(values.begin(), values.end(), [](const Value& value) { return redline::Within(value); });
}

}  // namespace redline
