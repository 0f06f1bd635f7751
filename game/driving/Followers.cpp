/*
 * Per-frame behaviours that react to another object: one turns towards it, two hover above it and
 * one plays audio by its distance. The two hovering ones share Bob for their height, and
 * TurnTowards does the easing for those that rotate. A missing target or listener makes the frame
 * update return early.
 */
#include "driving/Followers.h"

#include <cmath>

#include "core/LogSink.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {
namespace {

// Eases the rotation towards looking along `direction`, by factor t (clamped to 0..1).
void TurnTowards(Transform& self, const Vector3& direction, float t) {
  self.SetRotation(Quaternion::Slerp(self.Rotation(), Quaternion::LookRotation(direction), t));
}

// Swings between -amplitude and +amplitude; at frequency 1 a full cycle takes about 6.28 s. It
// depends on shared time alone, so objects with equal settings bob in step.
float Bob(float amplitude, float frequency) { return amplitude * std::sin(Time::SinceStart() * frequency); }

}  // namespace

void LookAtYOnly::OnFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Vector3 direction = t->GetTransform().Position() - GetTransform().Position();
  // Flattening the direction keeps the turn about the vertical axis: a target at (0, 4, 3) from
  // here becomes (0, 0, 3).
  direction.y = 0.0f;
  if (direction.SqrMagnitude() < 1e-10f) return;  // the same point, to within 0.00001
  TurnTowards(GetTransform(), direction, Time::FrameTime() * kTurnSpeed);
}

void FloatFollowLook::OnFirstFrame() {
  if (lookTargets.empty()) return;
  PickLookTarget();
  nextLookTime_ = Time::SinceStart() + changeLookInterval;
}

void FloatFollowLook::PickLookTarget() {
  if (lookTargets.empty()) return;
  currentLookTarget_ = lookTargets[static_cast<std::size_t>(Random::Range(0, static_cast<int>(lookTargets.size())))];
}

void FloatFollowLook::OnFrame() {
  SceneObject* followed = followTarget.Get();
  if (!followed) return;
  Transform& self = GetTransform();
  const Vector3 goal = followed->GetTransform().Position() + Vector3(0.0f, hoverHeight + Bob(floatAmplitude, floatFrequency), 0.0f);
  self.SetPosition(MathUtil::Lerp(self.Position(), goal, followSpeed * Time::FrameTime()));
  // With no look targets the timer keeps running, but PickLookTarget returns at once and the
  // object never turns.
  if (Time::SinceStart() > nextLookTime_) {
    PickLookTarget();
    nextLookTime_ = Time::SinceStart() + changeLookInterval;
  }
  if (SceneObject* look = currentLookTarget_.Get()) {
    // Measured from the position just set, not the one at the start of the frame.
    const Vector3 toLook = look->GetTransform().Position() - self.Position();
    if (toLook.SqrMagnitude() > 0.1f) TurnTowards(self, toLook, rotationSpeed * Time::FrameTime());
  }
}

void FloatingFollower::OnFirstFrame() {
  if (!target) {
    Log::Warning("FloatingFollower: No target assigned.");
    // The return skips the offset, which OnFrame does not reach without a target.
    SetEnabled(false);
    return;
  }
  offset_ = Vector3(0.0f, hoverHeight, 0.0f);
}

void FloatingFollower::OnFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Transform& self = GetTransform();
  const Vector3 targetPosition = t->GetTransform().Position();
  // The stored offset holds the height from the first frame, while the bob settings are read
  // afresh.
  const Vector3 goal = targetPosition + offset_ + Vector3(0.0f, Bob(floatAmplitude, floatFrequency), 0.0f);
  self.SetPosition(MathUtil::Lerp(self.Position(), goal, followSpeed * Time::FrameTime()));
  const Vector3 toTarget = targetPosition - self.Position();
  if (toTarget.SqrMagnitude() > 0.01f) TurnTowards(self, toTarget, rotationSpeed * Time::FrameTime());
}

void PlayAudioByDistance::OnFirstFrame() {
  // Cached once, so a source added to the object later is not picked up.
  audioSource_ = Ref<AudioSource>::FromRaw(Object().GetComponent<AudioSource>());
  if (AudioSource* source = audioSource_.Get()) source->loop = true;
}

void PlayAudioByDistance::OnFrame() {
  SceneObject* l = listener.Get();
  AudioSource* source = audioSource_.Get();
  if (!l || !source) return;
  const float distance = (l->GetTransform().Position() - GetTransform().Position()).Magnitude();
  if (distance <= playDistance) {
    // The IsPlaying checks avoid repeating Play or Pause on each frame. A source that stops while
    // the listener is in range is started again; a distance of exactly playDistance counts as in
    // range.
    if (!source->IsPlaying()) source->Play();
  } else if (source->IsPlaying()) {
    source->Pause();
  }
}

}  // namespace redline
