/*
 * Moves the camera a fraction of the way to the offset point each frame, then turns it towards the
 * target as seen from the position just reached.
 */
#include "driving/PlayerCameraFollow.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

void PlayerCameraFollow::SetTarget(Transform* target) {
  target_ = target ? target->Object().Handle() : Ref<SceneObject>();
}

void PlayerCameraFollow::OnAfterFrame() {
  SceneObject* target = target_.Get();
  if (!target) return;
  const float dt = Time::FrameTime();
  const Transform& goal = target->GetTransform();
  Transform& t = GetTransform();
  const Vector3 desired = goal.TransformPoint(offset);
  const Vector3 p = t.Position();
  // The height is eased twice: with the defaults and a dt of 0.02 this line covers 0.04 of the gap
  // and the next a tenth of that, 0.004 in all.
  const float height = MathUtil::Lerp(p.y, desired.y, dt * heightDamping);
  const Vector3 moved = MathUtil::Lerp(p, {desired.x, height, desired.z}, dt * smoothSpeed);
  t.SetPosition(moved);
  const Vector3 look = goal.Position() - moved;
  // A zero vector gives no direction to look in, so the rotation then stays.
  if (look.SqrMagnitude() > 0.0f)
    t.SetRotation(Quaternion::Slerp(t.Rotation(), Quaternion::LookRotation(look), dt * smoothSpeed));
}

}  // namespace redline
