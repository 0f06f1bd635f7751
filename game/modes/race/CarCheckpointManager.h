#pragma once

#include "core/Component.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace redline {

// The pose a car returns to: its own pose on its first frame, then the position of the last
// checkpoint it passed, facing the world's forward direction. Respawn (bindable to a control)
// moves the car there and stops it on this device only; nothing is sent.
class CarCheckpointManager : public Component {
  REDLINE_COMPONENT(CarCheckpointManager)
 public:
  static void Describe(TypeBuilder<CarCheckpointManager>& t) { t.Method("Respawn", &CarCheckpointManager::Respawn); }

  void UpdateCheckpoint(Vector3 newCheckpointPosition);
  void Respawn();

  Vector3 LastCheckpoint() const { return lastCheckpoint_; }
  Quaternion LastRotation() const { return lastRotation_; }
  // Whether the car has passed a checkpoint since its first frame.
  bool PassedCheckpoint() const { return passed_; }

  void OnFirstFrame() override;

 private:
  Vector3 lastCheckpoint_;
  Quaternion lastRotation_ = Quaternion::Identity();
  bool passed_ = false;
};

}  // namespace redline
