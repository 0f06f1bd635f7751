#pragma once

namespace redline {

class Transform;

// One frame of a back-and-forth swing about one local axis, shared by the swinging obstacles.
namespace SwingStep {

enum class Axis { X, Y, Z };

// Turns the object's local angle about `axis` towards endAngle (rotatingToEnd) or startAngle
// by at most speed * frameTime degrees, the shorter way round, keeping the other two local
// angles as read; on reaching the goal rotatingToEnd flips.
void Apply(Transform& transform, Axis axis, float startAngle, float endAngle, float speed, float frameTime,
           bool& rotatingToEnd);

}  // namespace SwingStep
}  // namespace redline
