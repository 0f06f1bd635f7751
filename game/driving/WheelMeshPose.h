#pragma once

namespace redline {

class SceneObject;
class WheelCollider;

// Puts a visible wheel where its collider's wheel is: world position and rotation, steer and
// spin included.
void PoseWheelMesh(const WheelCollider& wheel, SceneObject& mesh);

}  // namespace redline
