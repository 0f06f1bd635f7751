#pragma once

#include "core/Component.h"

namespace redline {

class Collider;

// A volume along the track: a collider tagged "Car" whose own object carries a
// CarCheckpointManager records the checkpoint's position there, on every device.
class Checkpoint : public Component {
  REDLINE_COMPONENT(Checkpoint)
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
