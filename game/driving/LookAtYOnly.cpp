/*
 * Each frame flattens the offset to the target and eases towards it.
 */
#include "driving/LookAtYOnly.h"

#include "core/Time.h"
#include "driving/HoverMotion.h"

namespace redline {

void LookAtYOnly::OnFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Vector3 direction = t->GetTransform().Position() - GetTransform().Position();
  direction.y = 0.0f;
  if (direction.SqrMagnitude() < 1e-10f) return;  // the same point, to within 0.00001
  // A frame of 0.02 s gives factor 0.1, a tenth of the remaining turn.
  hover::TurnTowards(GetTransform(), direction, Time::FrameTime() * kTurnSpeed);
}

}  // namespace redline
