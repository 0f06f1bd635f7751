#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

struct Contact;

// Remembers the last team car (tagged "TeamA" or "TeamB") that struck the ball.
class BallTracker : public Component {
  REDLINE_COMPONENT(BallTracker)
 public:
  static void Describe(TypeBuilder<BallTracker>&) {}

  Ref<SceneObject> lastHitBy;

  void OnContactEnter(const Contact& contact) override;
};

}  // namespace redline
