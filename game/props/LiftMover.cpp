#include "props/LiftMover.h"

#include "core/LogSink.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

void LiftMover::OnFirstFrame() {
  startPoint = GetTransform().Position();
  if (!topPoint) Log::Warning("Top point not set! Lift will not move.");
}

void LiftMover::OnEnabled() {
  // Deactivating the object ended the rest; without this the lift would wait for good.
  if (isResting && !rest_.IsRunning()) rest_ = StartRoutine(Rest());
}

void LiftMover::OnFrame() {
  SceneObject* top = topPoint.Get();
  if (!top || isResting) return;
  Transform& transform = GetTransform();
  const Vector3 goal = movingUp ? top->GetTransform().Position() : startPoint;
  transform.SetPosition(MathUtil::MoveTowards(transform.Position(), goal, speed * Time::FrameTime()));
  if (Vector3::Distance(transform.Position(), goal) < 0.01f) rest_ = StartRoutine(Rest());
}

Routine LiftMover::Rest() {
  isResting = true;  // at once, so the next frame starts no second rest
  co_await WaitSeconds{restTime};
  isResting = false;
  movingUp = !movingUp;
}

}  // namespace redline
