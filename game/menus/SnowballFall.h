#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/ScreenRect.h"

namespace redline {

// One snowflake: falls down its canvas at fallSpeed units a second of game time and removes
// itself once below -200.
class SnowballFall : public Component {
  REDLINE_COMPONENT(SnowballFall)
 public:
  static void Describe(TypeBuilder<SnowballFall>&) {}

  static constexpr float kBottom = -200.0f;

  void Setup(float speed) { fallSpeed = speed; }
  float FallSpeed() const { return fallSpeed; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<ScreenRect> rt;
  float fallSpeed = 0.0f;
};

}  // namespace redline
