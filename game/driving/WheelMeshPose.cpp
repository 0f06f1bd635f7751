/*
 * Reads the collider's world pose into two locals and writes both to the mesh's transform in one
 * call.
 */
#include "driving/WheelMeshPose.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/WheelCollider.h"

namespace redline {

void PoseWheelMesh(const WheelCollider& wheel, SceneObject& mesh) {
  Vector3 position;
  Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  mesh.GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace redline
