/*
 * Forwards static queries to the physics world of the device that is current at the time of the
 * call, so the same query may see another world once the current device changes.
 */
#include "physics/Physics.h"

#include "core/Device.h"
#include "physics/PhysicsWorld.h"

namespace redline {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      TriggerMode triggers) {
  // The other overload needs somewhere to write its hit; this one drops it and keeps the yes or
  // no.
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, TriggerMode triggers) {
  return PhysicsWorld::Of(Device::Current()).Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, LayerMask mask, TriggerMode triggers) {
  return PhysicsWorld::Of(Device::Current()).OverlapSphere(centre, radius, mask, triggers);
}

}  // namespace redline
