/*
 * Captures the target's rotation once and writes it back on each request; a request before the
 * first frame writes the identity.
 */
#include "driving/ResetRotation.h"

#include "core/LogSink.h"

namespace redline {

void ResetRotation::OnFirstFrame() {
  if (SceneObject* t = target.Get()) initialRotation_ = t->GetTransform().LocalRotation();
}

void ResetRotation::ResetTargetRotation() {
  SceneObject* t = target.Get();
  if (!t) return;
  t->GetTransform().SetLocalRotation(initialRotation_);
  Log::Info("Rotation reset.");
}

}  // namespace redline
