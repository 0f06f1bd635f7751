/*
 * Adds up the changes of the pointer's angle between drag events into one clamped wheel angle, and
 * while no drag is running lets each frame bring that angle back towards zero.
 */
#include "driving/SteeringWheel.h"

#include <cmath>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "ui/PointerEvent.h"
#include "ui/ScreenPoints.h"

namespace redline {

void SteeringWheel::OnFirstFrame() { wheelRect_ = Ref<ScreenRect>::FromRaw(Object().GetComponent<ScreenRect>()); }

float SteeringWheel::GetAngle(const PointerEvent& event) const {
  const Vector3 centreWorld = wheelRect_ ? wheelRect_->Object().GetTransform().Position() : GetTransform().Position();
  const Vector2 centre = ScreenPoints::WorldToScreenPoint(event.PressCamera(), centreWorld);
  const Vector2 d = event.position - centre;
  // With x passed before y, a pointer straight to the right, d = (1, 0), gives 90 and one to the
  // left gives -90.
  return std::atan2(d.x, d.y) * MathUtil::Rad2Deg;
}

void SteeringWheel::OnBeginDrag(PointerEvent& event) {
  isDragging_ = true;
  previousAngle_ = GetAngle(event);
}

void SteeringWheel::OnDrag(PointerEvent& event) {
  const float angle = GetAngle(event);
  // Going from 170 to -170 the raw difference is -340, which the loops below turn into 20.
  float delta = angle - previousAngle_;
  while (delta > 180.0f) delta -= 360.0f;
  while (delta <= -180.0f) delta += 360.0f;
  currentAngle_ = MathUtil::Clamp(currentAngle_ + delta, -maxSteeringAngle, maxSteeringAngle);
  // The pointer's own angle is kept, not the clamped one, so turning back from the stop moves the
  // wheel at once.
  previousAngle_ = angle;
  ShowAngle();
}

void SteeringWheel::OnEndDrag(PointerEvent&) { isDragging_ = false; }

void SteeringWheel::OnFrame() {
  if (isDragging_) return;
  if (std::abs(currentAngle_) > 0.1f) {
    const float step = returnSpeed * Time::FrameTime();
    // A full step past zero would swing the wheel to the other side, so a remainder no larger than
    // the step ends at 0.
    currentAngle_ = std::abs(currentAngle_) <= step ? 0.0f : currentAngle_ - std::copysign(step, currentAngle_);
  } else {
    currentAngle_ = 0.0f;
  }
  ShowAngle();
}

void SteeringWheel::ShowAngle() { GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -currentAngle_}); }

}  // namespace redline
