/*
 * Steps the object towards target each frame and swaps the target on arrival.
 */
#include "props/MoveBetweenPoints.h"

#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

void MoveBetweenPoints::OnFirstFrame() {
  // With a point unset, target stays empty and OnFrame returns early.
  if (!startPoint || !endPoint) return;
  GetTransform().SetPosition(startPoint->GetTransform().Position());
  target = endPoint;
}

void MoveBetweenPoints::OnFrame() {
  SceneObject* goal = target.Get();
  if (!goal) return;
  Transform& transform = GetTransform();
  const Vector3 to = goal->GetTransform().Position();
  transform.SetPosition(MathUtil::MoveTowards(transform.Position(), to, speed * Time::FrameTime()));
  // Arrival is tested after the move, so the way back starts next frame.
  if (Vector3::Distance(transform.Position(), to) < 0.01f && moveBackAndForth)
    target = target == endPoint ? startPoint : endPoint;
}

}  // namespace redline
