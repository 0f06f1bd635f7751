/*
 * Moves the object first, then clears its body's motion, which would otherwise carry the car on
 * from the new place.
 */
#include "race/CarPose.h"

#include "core/SceneObject.h"
#include "physics/RigidBody.h"

namespace redline {

void CarPose::PlaceAtRest(SceneObject& car, const Vector3& position, const Quaternion& rotation) {
  car.GetTransform().SetPositionAndRotation(position, rotation);
  if (RigidBody* body = car.GetComponent<RigidBody>()) {
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
}

}  // namespace redline
