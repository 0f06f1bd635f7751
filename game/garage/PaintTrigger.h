#pragma once

#include "core/Component.h"

namespace redline {

// A trigger zone that opens the paint panel for the local player's own car.
class PaintTrigger : public Component {
  REDLINE_COMPONENT(PaintTrigger)
 public:
  static void Describe(TypeBuilder<PaintTrigger>&) {}

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
