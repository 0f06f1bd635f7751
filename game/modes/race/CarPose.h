#pragma once

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline {

class SceneObject;

// Puts a car somewhere new without the speed it had: the respawn zone, its network call and
// the checkpoint return all do the same.
class CarPose {
 public:
  // The object's world pose, and a zero linear and angular velocity if it has a rigid body.
  static void PlaceAtRest(SceneObject& car, const Vector3& position, const Quaternion& rotation);
};

}  // namespace redline
