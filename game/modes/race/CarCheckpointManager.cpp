/*
 * Remembers one pose to put the car back to: where it stood on its first frame, then the latest
 * checkpoint reported, whatever the order they are reached in.
 */
#include "race/CarCheckpointManager.h"

#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "core/text/Culture.h"
#include "core/text/NumberFormat.h"
#include "race/CarPose.h"

namespace redline {

void CarCheckpointManager::OnFirstFrame() {
  lastCheckpoint_ = GetTransform().Position();
  lastRotation_ = GetTransform().Rotation();
}

void CarCheckpointManager::UpdateCheckpoint(Vector3 newCheckpointPosition) {
  lastCheckpoint_ = newCheckpointPosition;
  // Only a position is passed in, so a respawn after a checkpoint uses the world's default
  // heading.
  lastRotation_ = Quaternion::Identity();
  passed_ = true;
  // Keeps the logged numbers in one format whatever the device's language.
  const Culture& invariant = Culture::Invariant();
  auto coordinate = [&](float v) { return NumberFormat::Fixed(v, 2, invariant); };
  Log::Info("Checkpoint Updated to: (" + coordinate(lastCheckpoint_.x) + ", " + coordinate(lastCheckpoint_.y) + ", " +
            coordinate(lastCheckpoint_.z) + ")");
}

void CarCheckpointManager::Respawn() { CarPose::PlaceAtRest(Object(), lastCheckpoint_, lastRotation_); }

}  // namespace redline
