#pragma once

#include "core/Component.h"
#include "core/math/Vector3.h"

namespace redline {

// A pulsing speaker: its local Z scale runs from minZ up to maxZ and back at speed scale units
// per second of game time since start, again and again; X and Y keep their first-frame values.
class ZScalePingPong : public Component {
  REDLINE_COMPONENT(ZScalePingPong)
 public:
  static void Describe(TypeBuilder<ZScalePingPong>& t) {
    t.Field("minZ", &ZScalePingPong::minZ).Field("maxZ", &ZScalePingPong::maxZ).Field("speed", &ZScalePingPong::speed);
  }

  float minZ = 0.5f;
  float maxZ = 2.0f;
  float speed = 2.0f;
  Vector3 originalScale;  // from the first frame

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace redline
