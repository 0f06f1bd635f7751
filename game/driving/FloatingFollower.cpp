/*
 * Eases the object towards a bobbing point above its target and turns it to face the target.
 * OnFirstFrame fixes the base height that OnFrame then uses.
 */
#include "driving/FloatingFollower.h"

#include "core/LogSink.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "driving/HoverMotion.h"

namespace redline {

void FloatingFollower::OnFirstFrame() {
  if (!target) {
    Log::Warning("FloatingFollower: No target assigned.");
    SetEnabled(false);
    return;
  }
  // Read once, so changing hoverHeight later has no effect.
  offset_ = Vector3(0.0f, hoverHeight, 0.0f);
}

void FloatingFollower::OnFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Transform& self = GetTransform();
  const Vector3 targetPosition = t->GetTransform().Position();
  const Vector3 goal = targetPosition + offset_ + Vector3(0.0f, hover::Bob(floatAmplitude, floatFrequency), 0.0f);
  self.SetPosition(MathUtil::Lerp(self.Position(), goal, followSpeed * Time::FrameTime()));
  const Vector3 toTarget = targetPosition - self.Position();
  // Compares squared length: no turning within 0.1 units, where the direction is unsteady.
  if (toTarget.SqrMagnitude() > 0.01f) hover::TurnTowards(self, toTarget, rotationSpeed * Time::FrameTime());
}

}  // namespace redline
