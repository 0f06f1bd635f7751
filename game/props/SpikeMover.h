#pragma once

#include "core/Component.h"
#include "core/Routine.h"
#include "core/math/Vector3.h"

namespace redline {

// A pop-up spike: waits at the bottom a random time between delayMin and delayMax (both
// included, drawn afresh each time from the device's random numbers), rises moveHeight along
// world up at moveSpeed, stays 0.1 s at the top and sinks back, for as long as it lives. It
// moves only its transform, on game time. Hidden and shown again, it carries on from where it
// stood.
class SpikeMover : public Component {
  REDLINE_COMPONENT(SpikeMover)
 public:
  static void Describe(TypeBuilder<SpikeMover>& t) {
    t.Field("moveHeight", &SpikeMover::moveHeight)
        .Field("moveSpeed", &SpikeMover::moveSpeed)
        .Field("delayMin", &SpikeMover::delayMin)
        .Field("delayMax", &SpikeMover::delayMax);
  }

  float moveHeight = 2.0f;
  float moveSpeed = 10.0f;
  float delayMin = 1.0f;
  float delayMax = 3.0f;
  Vector3 originalPosition;  // the bottom, from the first frame
  Vector3 targetPosition;    // the top

  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  Routine MoveSpike();

  bool placed_ = false;
  RoutineHandle routine_;
};

}  // namespace redline
