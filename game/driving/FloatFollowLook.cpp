/*
 * Moves the object towards a bobbing point above followTarget, then turns it towards a randomly
 * picked look target. OnFirstFrame makes the first pick and sets the timer that OnFrame checks.
 */
#include "driving/FloatFollowLook.h"

#include "core/Random.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "driving/HoverMotion.h"

namespace redline {

void FloatFollowLook::OnFirstFrame() {
  if (lookTargets.empty()) return;
  PickLookTarget();
  nextLookTime_ = Time::SinceStart() + changeLookInterval;
}

void FloatFollowLook::PickLookTarget() {
  if (lookTargets.empty()) return;
  // Relies on Range leaving out its upper bound, as an index equal to the size would be past the
  // end.
  currentLookTarget_ = lookTargets[static_cast<std::size_t>(Random::Range(0, static_cast<int>(lookTargets.size())))];
}

void FloatFollowLook::OnFrame() {
  SceneObject* followed = followTarget.Get();
  if (!followed) return;
  Transform& self = GetTransform();
  const Vector3 goal = followed->GetTransform().Position() + Vector3(0.0f, hoverHeight + hover::Bob(floatAmplitude, floatFrequency), 0.0f);
  self.SetPosition(MathUtil::Lerp(self.Position(), goal, followSpeed * Time::FrameTime()));
  if (Time::SinceStart() > nextLookTime_) {
    PickLookTarget();
    nextLookTime_ = Time::SinceStart() + changeLookInterval;
  }
  if (SceneObject* look = currentLookTarget_.Get()) {
    const Vector3 toLook = look->GetTransform().Position() - self.Position();
    // The limit is on the squared length, so it stops turning within about 0.32 units.
    if (toLook.SqrMagnitude() > 0.1f) hover::TurnTowards(self, toLook, rotationSpeed * Time::FrameTime());
  }
}

}  // namespace redline
