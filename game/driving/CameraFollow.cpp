/*
 * Eases the camera towards its target in the after-frame step and keeps one live instance per
 * device. OnCreated claims the device's slot or destroys the newcomer; OnAfterFrame leaves the
 * camera still until SetTarget has supplied a target.
 */
#include "driving/CameraFollow.h"

#include "core/Device.h"
#include "core/Objects.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

CameraFollow* CameraFollow::Instance() { return Device::Current().Slot<InstanceSlot>().instance.Get(); }

void CameraFollow::SetTarget(Transform* target) {
  // Stores a handle to the owning object, not the Transform pointer; null clears the target and
  // stops the following.
  target_ = target ? target->Object().Handle() : Ref<SceneObject>();
}

void CameraFollow::OnCreated() {
  Ref<CameraFollow>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // One being destroyed this frame no longer counts as live.
  if (CameraFollow* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    Objects::Destroy(Object());
    return;
  }
  instance = Self<CameraFollow>();
}

void CameraFollow::OnAfterFrame() {
  SceneObject* target = target_.Get();
  if (!target) return;
  const float dt = Time::FrameTime();
  const Transform& goal = target->GetTransform();
  Transform& t = GetTransform();
  // At speed 5 and a 0.02 s frame the factor is 0.1, a tenth of the remaining gap.
  const Vector3 moved = MathUtil::Lerp(t.Position(), goal.TransformPoint(offset), followSpeed * dt);
  t.SetPosition(moved);
  const Vector3 look = goal.Position() - moved;
  // A zero vector has no direction to look along.
  if (look.SqrMagnitude() > 0.0f)
    t.SetRotation(Quaternion::Slerp(t.Rotation(), Quaternion::LookRotation(look), rotateSpeed * dt));
}

}  // namespace redline
