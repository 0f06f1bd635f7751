#pragma once

#include <cmath>

#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/Quaternion.h"

namespace redline::hover {

// Eases the rotation towards looking along `direction`, by factor t (clamped to 0..1).
inline void TurnTowards(Transform& self, const Vector3& direction, float t) {
  self.SetRotation(Quaternion::Slerp(self.Rotation(), Quaternion::LookRotation(direction), t));
}

// The bob's height now: amplitude x sine(time since start x frequency), on scaled time.
inline float Bob(float amplitude, float frequency) { return amplitude * std::sin(Time::SinceStart() * frequency); }

}  // namespace redline::hover
