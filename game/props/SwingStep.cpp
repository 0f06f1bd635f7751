/*
 * Reads the local Euler angles, steps one of them and writes all three back. The direction lives
 * with the caller, which passes the same rotatingToEnd every frame.
 */
#include "props/SwingStep.h"

#include "core/Transform.h"
#include "core/math/MathUtil.h"

namespace redline::SwingStep {

namespace {
float& Along(Vector3& v, Axis axis) {
  switch (axis) {
    case Axis::X:
      return v.x;
    case Axis::Y:
      return v.y;
    case Axis::Z:
      break;
  }
  return v.z;
}
}  // namespace

void Apply(Transform& transform, Axis axis, float startAngle, float endAngle, float speed, float frameTime,
           bool& rotatingToEnd) {
  Vector3 angles = transform.LocalEulerAngles();
  // A reference into angles, so assigning to it below changes what is written back.
  float& angle = Along(angles, axis);
  // The engine reports 0..360; the swing's ends are signed.
  const float current = angle > 180.0f ? angle - 360.0f : angle;
  // A reading of 330 is -30 by now, on the same scale as a startAngle of -30.
  const float goal = rotatingToEnd ? endAngle : startAngle;
  angle = MathUtil::MoveTowardsAngle(current, goal, speed * frameTime);
  transform.SetLocalEulerAngles(angles);
  if (MathUtil::Approximately(angle, goal)) rotatingToEnd = !rotatingToEnd;
}

}  // namespace redline::SwingStep
