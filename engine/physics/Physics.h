#pragma once

#include <vector>

#include "physics/LayerMask.h"
#include "physics/RaycastHit.h"
#include "physics/TriggerMode.h"

namespace redline {

class Collider;

// Scene queries on the current device's physics world, for game code.
struct Physics {
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      LayerMask mask = LayerMask::All(), TriggerMode triggers = TriggerMode::UseDefault);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask = LayerMask::All(), TriggerMode triggers = TriggerMode::UseDefault);
  static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, LayerMask mask = LayerMask::All(),
                                              TriggerMode triggers = TriggerMode::UseDefault);
};

// Registers the physics library's scene types.
void RegisterPhysicsTypes();

}  // namespace redline
