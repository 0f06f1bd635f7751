#pragma once

#include "core/math/Vector3.h"

namespace redline {

class Collider;
class RigidBody;

// The nearest hit of a ray cast. Pointers stay valid until the end of the frame.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  // the collider's attached body, if any
};

}  // namespace redline
