/*
 * Trails the target in the after-frame step, easing position and rotation separately, each with
 * its own speed.
 */
#include "driving/FollowBehindCamera.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

void FollowBehindCamera::OnAfterFrame() {
  SceneObject* followed = target.Get();
  if (!followed) return;
  const float dt = Time::FrameTime();
  const Transform& goal = followed->GetTransform();
  Transform& t = GetTransform();
  t.SetPosition(MathUtil::Lerp(t.Position(), goal.Position() + goal.Rotation() * offset, followSpeed * dt));
  // Takes the target's heading, not the direction to it, so a lagging position doesn't swing the
  // view.
  const Vector3 look = goal.Forward();
  if (look.SqrMagnitude() > 0.0f)
    t.SetRotation(Quaternion::Slerp(t.Rotation(), Quaternion::LookRotation(look), rotationSpeed * dt));
}

}  // namespace redline
