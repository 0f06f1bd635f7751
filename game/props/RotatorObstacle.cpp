/*
 * Turns a kinematic body a little further each physics step.
 */
#include "props/RotatorObstacle.h"

#include "core/SceneObject.h"
#include "core/Time.h"

namespace redline {

void RotatorObstacle::OnFirstFrame() {
  rb = Ref<RigidBody>::FromRaw(GetComponent<RigidBody>());
  rb->SetKinematic(true);
}

void RotatorObstacle::OnPhysicsStep() {
  // At 100 degrees per second, a step of 0.02 s turns it 2 degrees.
  rb->MoveRotation(GetTransform().Rotation() * Quaternion::Euler(0.0f, rotationSpeed * Time::PhysicsStep(), 0.0f));
}

}  // namespace redline
