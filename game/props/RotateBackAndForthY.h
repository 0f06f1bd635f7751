#pragma once

#include "core/Component.h"

namespace redline {

// Swings its object about the local Y axis (a spinner), keeping its local X and Z angles: from
// where it stands towards endAngle first, then to startAngle and back, the shorter way round,
// at speed degrees per second of game time. Each device swings its own copy.
class RotateBackAndForthY : public Component {
  REDLINE_COMPONENT(RotateBackAndForthY)
 public:
  static void Describe(TypeBuilder<RotateBackAndForthY>& t) {
    t.Field("startAngle", &RotateBackAndForthY::startAngle)
        .Field("endAngle", &RotateBackAndForthY::endAngle)
        .Field("speed", &RotateBackAndForthY::speed);
  }

  float startAngle = -30.0f;
  float endAngle = 30.0f;
  float speed = 50.0f;
  bool rotatingToEnd = true;  // the goal is endAngle, else startAngle

  void OnFrame() override;
};

}  // namespace redline
