#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// Turns about the vertical axis only, easing towards facing target (a fixed factor of 5 a
// second); a target straight above or below changes nothing.
class LookAtYOnly : public Component {
  REDLINE_COMPONENT(LookAtYOnly)
 public:
  static void Describe(TypeBuilder<LookAtYOnly>& t) { t.Field("target", &LookAtYOnly::target); }

  static constexpr float kTurnSpeed = 5.0f;

  Ref<SceneObject> target;

  void OnFrame() override;
};

}  // namespace redline
