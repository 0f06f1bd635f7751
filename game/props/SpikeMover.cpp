/*
 * Runs the spike as one endless routine of waiting, rising and sinking. OnFirstFrame fixes both
 * ends before starting it, and OnEnabled starts a new one when the old has ended.
 */
#include "props/SpikeMover.h"

#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"

namespace redline {

void SpikeMover::OnFirstFrame() {
  originalPosition = GetTransform().Position();
  targetPosition = originalPosition + Vector3::Up() * moveHeight;
  // Until this is set OnEnabled starts nothing, so the routine can't run before both ends are
  // known.
  placed_ = true;
  routine_ = StartRoutine(MoveSpike());
}

void SpikeMover::OnEnabled() {
  // Deactivating the object ended the routine; without this the spike would stand for good.
  if (placed_ && !routine_.IsRunning()) routine_ = StartRoutine(MoveSpike());
}

Routine SpikeMover::MoveSpike() {
  Transform& transform = GetTransform();
  while (true) {
    co_await WaitSeconds{Random::Range(delayMin, delayMax)};
    for (const bool rising : {true, false}) {
      const Vector3 goal = rising ? targetPosition : originalPosition;
      while (Vector3::Distance(transform.Position(), goal) > 0.01f) {
        // At speed 10, a frame of 0.02 s moves the spike 0.2 units.
        transform.SetPosition(MathUtil::MoveTowards(transform.Position(), goal, moveSpeed * Time::FrameTime()));
        co_await NextFrame{};
      }
      if (rising) co_await WaitSeconds{0.1f};  // at the top
    }
  }
}

}  // namespace redline
