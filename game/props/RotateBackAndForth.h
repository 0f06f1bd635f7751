#pragma once

#include "core/Component.h"

namespace redline {

// Swings its object about the local Z axis (a hammer), keeping its local X and Y angles: from
// where it stands towards endAngle first, then to startAngle and back, the shorter way round,
// at speed degrees per second of game time. Each device swings its own copy.
class RotateBackAndForth : public Component {
  REDLINE_COMPONENT(RotateBackAndForth)
 public:
  static void Describe(TypeBuilder<RotateBackAndForth>& t) {
    t.Field("startAngle", &RotateBackAndForth::startAngle)
        .Field("endAngle", &RotateBackAndForth::endAngle)
        .Field("speed", &RotateBackAndForth::speed);
  }

  float startAngle = -30.0f;
  float endAngle = 30.0f;
  float speed = 50.0f;
  bool rotatingToEnd = true;  // the goal is endAngle, else startAngle

  void OnFrame() override;
};

}  // namespace redline
